#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (no tests, no benchmarks) in build-play/
# and starts it. The test build (scripts/test.sh) keeps its own tree in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh game
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARDEL_TESTS=OFF -DVARDEL_BENCHMARKS=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target Vardel
exec ./build-play/Vardel
