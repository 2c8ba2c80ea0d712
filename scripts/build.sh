#!/usr/bin/env bash
# Configures and builds Vardel in build/ (the preset `default`: RelWithDebInfo, with the tests and
# the benchmarks). Options given are passed to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default "$@" >/dev/null
cmake --build --preset default -j"$(nproc)"
