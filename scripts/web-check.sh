#!/usr/bin/env bash
# The web page and the core in WebAssembly: builds the core, its tests and the page with Debian's
# emscripten (preset `wasm`, build-wasm/), runs the core's tests and the seeded trace under node
# through ctest (the trace must print the hash every target prints), plays the page in headless
# Chromium against what the desktop shows (web/check/e2e.mjs; screenshots in
# build-wasm/web-shots/), runs Lighthouse on it (web/check/lighthouse.mjs), and prints the
# figures: the page's size and the wasm speed against native. The desktop's side (the reference
# program and the native benchmark) comes from build/.
#
#   bash scripts/web-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
failed=()

echo "== native (build/): the desktop's reference for the page and the benchmark"
cmake --preset default >/dev/null
nice cmake --build --preset default -j"$jobs" --target web_reference web_bench >/dev/null

echo "== wasm (build-wasm/; emscripten $(emcc --version | head -n 1 | grep -o '[0-9][0-9.]*' | head -n 1), node $(node --version))"
# -U: the toolchain's compiler and linker flags, also in a tree configured before they changed.
if ! cmake --preset wasm -UCMAKE_CXX_FLAGS -UCMAKE_EXE_LINKER_FLAGS >/dev/null || ! nice cmake --build --preset wasm -j"$jobs" >/dev/null; then
  echo "FAILED: wasm build" >&2
  exit 1
fi
# The core's tests and the trace under node.
ctest --preset wasm -LE web -j"$jobs" || failed+=("wasm tests")
wasm_trace=$(grep -ohE ' hash [0-9a-f]{16}' build-wasm/Testing/Temporary/LastTest.log | tail -n 1)
echo "trace of 1000 random games in wasm:${wasm_trace:- (none)}"

echo "== the page in headless Chromium"
ctest --preset wasm -L web -V 2>&1 | grep -E '^[0-9]+: |tests passed|tests failed' |
  sed 's/^[0-9]*: //' | tee build-wasm/web-e2e.log || true
grep -q "all end-to-end checks passed" build-wasm/web-e2e.log || failed+=("web end-to-end")
grep -q "Lighthouse checks passed" build-wasm/web-e2e.log || failed+=("Lighthouse")

echo "== figures"
site=build-wasm/web/site
raw=0 packed=0
for f in index.html page.js vardel.css vardel.js vardel.wasm sw.js; do
  r=$(stat -c %s "$site/$f") g=$(gzip -9c "$site/$f" | wc -c)
  printf '  %-12s %7d bytes  %6d gzip\n' "$f" "$r" "$g"
  raw=$((raw + r)) packed=$((packed + g))
done
printf '  %-12s %7d bytes  %6d gzip (%d KB)\n' "page" "$raw" "$packed" $(((packed + 1023) / 1024))
# Native and wasm one after the other, twice, the better of the two rounds for each.
bench=()
for round in 1 2; do
  bench+=("$(build/web/web_bench 0.2 | sed "s/^/native /")")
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
echo "web checks passed"
