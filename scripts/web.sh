#!/usr/bin/env bash
# Builds the web page with Debian's emscripten in build-wasm/ and serves it on this machine only
# (127.0.0.1), printing the address. The page is plain static files (build-wasm/web/site/) that
# any static web server can serve.
#
#   bash scripts/web.sh [port=8000]
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
command -v emcmake >/dev/null || bash scripts/setup.sh
# The tree is the one scripts/web-check.sh tests in; its tests need GoogleTest's sources.
tests=(-DVARDEL_TESTS=OFF)
[ -d /usr/src/googletest/googletest ] &&
  tests=(-DVARDEL_TESTS=ON -DVARDEL_GTEST_SOURCE_DIR=/usr/src/googletest/googletest)
# -U: the toolchain's compiler and linker flags, also in a tree configured before they changed.
cmake -S . -B build-wasm --toolchain cmake/toolchains/emscripten.cmake -DCMAKE_BUILD_TYPE=Release \
  -UCMAKE_CXX_FLAGS -UCMAKE_EXE_LINKER_FLAGS -DVARDEL_GUI=OFF -DVARDEL_BENCHMARKS=OFF "${tests[@]}" >/dev/null
cmake --build build-wasm -j"$(nproc)" --target vardel_web
echo "Vardel in the browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-wasm/web/site
