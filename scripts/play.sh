#!/usr/bin/env bash
# Installs what is missing, builds Vardel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/Vardel
