#!/usr/bin/env bash
# The web page and the core in WebAssembly: the desktop's reference program web_reference in
# build/ first (configured if new), so that the page is checked against the desktop of these
# sources, then the workflow `wasm` in build-wasm/ with Debian's emscripten: the core's tests and
# the seeded trace under node (the trace must print the hash every target prints), the page in
# Chromium, Firefox ESR and WebKitGTK against what the desktop shows (web/check/e2e.mjs, one test
# per engine; screenshots in build-wasm/web-shots/), the page in English and its rules box in
# the same three engines (web/check/language.mjs, one test per engine) and Lighthouse's
# accessibility, best practices and SEO (web/check/lighthouse.mjs). The result is the workflow's
# (ctest's exit code; build-wasm/junit-wasm.xml has each test's). The page's figures are
# scripts/figures.sh.
#
#   bash scripts/web-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
echo "== the desktop's reference (build/)"
[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build --preset default --target web_reference
echo "== wasm (build-wasm/; emscripten $(emcc --version | head -n 1 | grep -o '[0-9][0-9.]*' | head -n 1), node $(node --version))"
cmake --workflow --preset wasm
python3 scripts/junit.py build-wasm/junit-wasm.xml --require game_trace web_e2e_chromium web_e2e_firefox web_e2e_webkit web_lighthouse web_language_chromium web_language_firefox web_language_webkit
echo "web checks passed"
