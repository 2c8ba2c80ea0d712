#!/usr/bin/env bash
# build-deb.sh — builds the Debian package vardel_<version>_<arch>.deb in build-pkg/.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-dev brings dpkg-shlibdeps, which reads the Qt 6 runtime dependencies off the executable,
# and dpkg-buildflags.
VARDEL_SETUP_EXTRA="${VARDEL_SETUP_EXTRA:-} dpkg-dev" bash scripts/setup.sh game

# Debian's hardening flags, all of them: fortified functions, stack protector, read-only
# relocations bound at start (relro, bindnow), position-independent executable.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

build=build-pkg  # the preset `package`: Release, the game alone, installed to games/
nice cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
nice cmake --build --preset package -j2
(cd "$build" && nice cpack -G DEB)
ls -1 "$build"/vardel_*.deb
