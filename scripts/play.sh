#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (no tests, no benchmarks) in build-play/
# (the preset `play`) and starts it. The test build (scripts/test.sh) keeps its own tree in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh game
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)"
exec ./build-play/Vardel
