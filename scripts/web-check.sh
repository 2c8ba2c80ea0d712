#!/usr/bin/env bash
# The web page and the core in WebAssembly: builds the core, its tests and the page with Debian's
# emscripten (build-wasm/), runs the core's tests under node through ctest, compares the trace of
# seeded random games with the native one, plays the page in headless Chromium against what the
# desktop shows (web/check/e2e.mjs; screenshots in build-wasm/web-shots/), and prints the figures:
# the page's size, its load time and the wasm speed against native.
#
#   bash scripts/web-check.sh
#
# VARDEL_TRACE_GAMES (default 1000) sets the number of games in the trace.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
games=${VARDEL_TRACE_GAMES:-1000}
jobs=$(nproc)
failed=()

echo "== native: the desktop's reference for the page, the trace and the benchmark"
nice cmake -S . -B build-web-native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_GUI=ON \
  -DVARDEL_BENCHMARKS=OFF >/dev/null
nice cmake --build build-web-native -j"$jobs" --target web_reference game_trace web_bench >/dev/null

echo "== wasm (emscripten $(emcc --version | head -n 1 | grep -o '[0-9][0-9.]*' | head -n 1), node $(node --version))"
# -U: the toolchain's compiler and linker flags, also in a tree configured before they changed.
if ! nice cmake -S . -B build-wasm --toolchain cmake/toolchains/emscripten.cmake \
       -UCMAKE_CXX_FLAGS -UCMAKE_EXE_LINKER_FLAGS \
       -DCMAKE_BUILD_TYPE=Release -DVARDEL_GUI=OFF -DVARDEL_BENCHMARKS=OFF -DVARDEL_TESTS=ON \
       -DVARDEL_GTEST_SOURCE_DIR=/usr/src/googletest/googletest \
       -DVARDEL_WEB_REFERENCE="$PWD/build-web-native/web/web_reference" >/dev/null ||
   ! nice cmake --build build-wasm -j"$jobs" --target core_tests extended_tests \
       extended_tests_portable game_trace vardel_web web_bench >/dev/null; then
  echo "FAILED: wasm build" >&2
  exit 1
fi
# The core's tests under node (the long hardening runs stay on x86-64).
ctest --test-dir build-wasm -L wasm -LE 'hardening|web' -E NOT_BUILT --output-on-failure \
  -j"$jobs" --no-tests=error | tail -n 3 || failed+=("wasm unit tests")

echo "== trace"
native=$(build-web-native/tests/game_trace "$games")
wasm=$(node build-wasm/tests/game_trace.js "$games")
echo "x86-64: $native"
echo "wasm:   $wasm"
[ "$native" = "$wasm" ] || failed+=("wasm trace differs from x86-64")

echo "== the page in headless Chromium"
ctest --test-dir build-wasm -L web --no-tests=error -V 2>&1 | grep -E '^[0-9]+: |tests passed|tests failed' |
  sed 's/^[0-9]*: //' | tee build-wasm/web-e2e.log || true
grep -q "all end-to-end checks passed" build-wasm/web-e2e.log || failed+=("web end-to-end")

echo "== figures"
site=build-wasm/web/site
raw=0 packed=0
for f in index.html page.js vardel.css vardel.js vardel.wasm; do
  r=$(stat -c %s "$site/$f") g=$(gzip -9c "$site/$f" | wc -c)
  printf '  %-12s %7d bytes  %6d gzip\n' "$f" "$r" "$g"
  raw=$((raw + r)) packed=$((packed + g))
done
printf '  %-12s %7d bytes  %6d gzip (%d KB)\n' "page" "$raw" "$packed" $(((packed + 1023) / 1024))
# Native and wasm one after the other, twice, the better of the two rounds for each.
bench=()
for round in 1 2; do
  bench+=("$(build-web-native/web/web_bench 0.2 | sed "s/^/native /")")
  bench+=("$(node build-wasm/web/web_bench.js 0.2 | sed "s/^/wasm /")")
done
printf '%s\n' "${bench[@]}" | awk '
  { key = $2; if (!(key in best) ) order[n++] = key
    k = $1 " " key; if (!(k in t) || $3 < t[k]) t[k] = $3; best[key] = 1 }
  END { printf "  %-40s %12s %12s %7s\n", "ns per call", "native", "wasm (node)", "ratio"
        for (i = 0; i < n; ++i) { key = order[i]
          printf "  %-40s %12.1f %12.1f %6.2fx\n", key, t["native " key], t["wasm " key], t["wasm " key] / t["native " key] } }'

if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "web checks passed; wasm trace hash ${wasm##* }"
