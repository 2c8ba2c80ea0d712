#!/usr/bin/env bash
# Installs the Debian packages Vardel needs to build, test and run, and nothing that is there.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev libgl-dev            # Qt 6 Widgets and the OpenGL headers its CMake files ask for
  libgtest-dev libgmock-dev         # unit tests
  libbenchmark-dev                  # benchmarks
  clang libclang-rt-14-dev          # fuzz targets: clang and libFuzzer's runtime (fuzz/run.sh)
  valgrind                          # leak check of the form's start and close
  fonts-ipafont-gothic              # Japanese Gothic face for the captions and messages
  fonts-wine                        # Tahoma-metric faces for the form's font
  fonts-dejavu-core                 # fallback sans
  xvfb                              # X server for the start-up measurement (bench/run.sh)
  dbus-daemon                       # a session bus for the start-up measurement, as on a desktop
)
if [ "${VARDEL_SETUP_EXTRA:-}" != "" ]; then
  read -r -a extra <<<"$VARDEL_SETUP_EXTRA"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
