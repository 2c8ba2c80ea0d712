#!/usr/bin/env bash
# The web page and the core in WebAssembly: the workflow `wasm` builds the desktop's reference
# program in build/ (so that the page is checked against the desktop of these sources), then the
# core, its tests and the page with Debian's emscripten in build-wasm/, runs the core's tests and
# the seeded trace under node (the trace must print the hash every target prints) and plays the
# page in headless Chromium against what the desktop shows (web/check/e2e.mjs; screenshots in
# build-wasm/web-shots/) and through Lighthouse (web/check/lighthouse.mjs). Then the figures: what
# the page's checks measured, the page's size, and the wasm speed against native (web_bench,
# native from build/).
#
#   bash scripts/web-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
failed=()

echo "== wasm (build-wasm/; emscripten $(emcc --version | head -n 1 | grep -o '[0-9][0-9.]*' | head -n 1), node $(node --version))"
cmake --workflow --preset wasm || failed+=("workflow wasm")
log=build-wasm/Testing/Temporary/LastTest.log
wasm_trace=$(grep -ohE ' hash [0-9a-f]{16}' "$log" | tail -n 1)
echo "trace of 1000 random games in wasm:${wasm_trace:- (none)}"
grep -q "all end-to-end checks passed" "$log" || failed+=("web end-to-end")
grep -q "Lighthouse checks passed" "$log" || failed+=("Lighthouse")
echo "== what the page's checks measured"
grep -hE '^(figure|Lighthouse)' "$log" | sed 's/^/  /' || true

echo "== figures"
site=build-wasm/web/site
raw=0 packed=0
for f in index.html page.js language.js vardel.css vardel.js vardel.wasm sw.js; do
  r=$(stat -c %s "$site/$f") g=$(gzip -9c "$site/$f" | wc -c)
  printf '  %-12s %7d bytes  %6d gzip\n' "$f" "$r" "$g"
  raw=$((raw + r)) packed=$((packed + g))
done
printf '  %-12s %7d bytes  %6d gzip (%d KB)\n' "page" "$raw" "$packed" $(((packed + 1023) / 1024))
# Native and wasm one after the other, twice, the better of the two rounds for each.
cmake --build --preset default --target web_bench >/dev/null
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
