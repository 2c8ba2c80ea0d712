#!/usr/bin/env bash
# build-deb.sh — builds the Debian package vardel_<version>_<arch>.deb in build-pkg/.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-dev brings dpkg-shlibdeps, which reads the Qt 6 runtime dependencies off the executable.
VARDEL_SETUP_EXTRA="${VARDEL_SETUP_EXTRA:-} dpkg-dev" bash scripts/setup.sh game

build=build-pkg
nice cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVARDEL_TESTS=OFF -DVARDEL_BENCHMARKS=OFF
nice cmake --build "$build" -j2 --target Vardel
(cd "$build" && nice cpack -G DEB)
ls -1 "$build"/vardel_*.deb
