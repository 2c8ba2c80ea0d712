#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (no tests, no benchmarks) in build-play/
# (the workflow preset `play`) and starts it. The test build (scripts/test.sh) keeps its own tree
# in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh game
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} cmake --workflow --preset play
exec ./build-play/Vardel
