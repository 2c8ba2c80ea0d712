#!/usr/bin/env bash
# The figures, apart from the checks (none of them fails): the page in each engine (a press's
# handlers and the frame after it, the cold navigation to SET possible, the first SET at ratio 3;
# web/check/figures.mjs), Lighthouse's performance (median of three runs), the page's size, and
# the WebAssembly speed against native (web_bench). Builds what it measures first: build/'s
# web_bench and web_reference, build-wasm/'s site and web_bench. Prints one table, with the
# machine's load; docs/performance.md quotes it.
#
#   bash scripts/figures.sh            # VARDEL_FIGURE_PRESSES=300 presses per game and ratio
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
[ -f build/CMakeCache.txt ] || cmake --preset default >/dev/null
[ -f build-wasm/CMakeCache.txt ] || cmake --preset wasm >/dev/null
cmake --build --preset default --target web_bench >/dev/null
cmake --build --preset wasm --target vardel_site web_bench >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
site=build-wasm/web/site
load() { cut -d' ' -f1 /proc/loadavg; }

for engine in chromium firefox webkit; do
  x=()
  [ "$engine" = webkit ] && [ -z "${DISPLAY:-}" ] && x=(xvfb-run -a -s "-screen 0 2600x2600x24 -nolisten tcp")
  "${x[@]}" node web/check/figures.mjs --site "$site" --engine "$engine" --presses "${VARDEL_FIGURE_PRESSES:-300}" \
    --out "$out/$engine.json" | sed 's/^/  /'
done
node web/check/lighthouse.mjs --site "$site" --chromium /usr/bin/chromium --performance | tee "$out/lighthouse.txt" | sed 's/^/  /'
bench_load=$(load)
for round in 1 2; do
  build/web/web_bench 0.2 | sed "s/^/native /"
  node build-wasm/web/web_bench.js 0.2 | sed "s/^/wasm /"
done >"$out/bench.txt"

echo "=== figures ($(nproc) cores; load average at the start of each row)"
node - "$out" "$site" "$bench_load" <<'NODE'
const fs = require("fs"), path = require("path"), zlib = require("zlib");
const [out, site, benchLoad] = process.argv.slice(2);
const row = (...cells) => console.log(cells.map((c, k) => k ? String(c).padStart(14) : String(c).padEnd(60)).join(""));
const engines = ["chromium", "firefox", "webkit"].map((e) => JSON.parse(fs.readFileSync(path.join(out, e + ".json"))));
row("the page", ...engines.map((e) => e.engine));
row("  load average (start, end)", ...engines.map((e) => `${e.load[0].toFixed(1)}, ${e.load[1].toFixed(1)}`));
row("  cold navigation to SET, median of 9 (ms)", ...engines.map((e) => e.cold.toFixed(0)));
row("  first SET at ratio 3: handlers (ms)", ...engines.map((e) => e.firstSet.toFixed(1)));
row("  first SET at ratio 3: to the next frame (ms)", ...engines.map((e) => e.firstSetFrame.toFixed(1)));
for (const ratio of [1, 2]) for (const mode of [1, 3]) {
  const who = mode === 1 ? "against the computer" : "two people";
  const p = (e) => e.presses.find((x) => x.ratio === ratio && x.mode === mode);
  row(`  a press at ratio ${ratio}, ${who}: handlers median (ms)`, ...engines.map((e) => p(e).handlers.toFixed(2)));
  row(`  a press at ratio ${ratio}, ${who}: to the frame (ms)`, ...engines.map((e) => p(e).frame.toFixed(1)));
}
const c = engines[0].presses.find((x) => x.ratio === 1 && x.mode === 1).handlers;
// Firefox and WebKit give performance.now() to the millisecond here (Firefox's reduced timer
// precision is turned off in lib.mjs where the pref is honoured): their medians are whole ms.
row("  a press against the computer at ratio 1, x Chromium", ...engines.map((e) => (e.presses.find((x) => x.ratio === 1 && x.mode === 1).handlers / c).toFixed(2)));
const lh = fs.readFileSync(path.join(out, "lighthouse.txt"), "utf8").match(/performance \(mobile\): median (\d+)[^\n]*/);
row("Lighthouse performance (mobile, Chromium), median of 3", lh ? lh[1] : "none");
let raw = 0, packed = 0;
for (const f of ["index.html", "page.js", "language.js", "vardel.css", "vardel.js", "vardel.wasm", "sw.js"]) {
  const bytes = fs.readFileSync(path.join(site, f));
  raw += bytes.length; packed += zlib.gzipSync(bytes, { level: 9 }).length;
}
row("the page's files (bytes; gzip -9)", raw, packed);
const t = {};
for (const line of fs.readFileSync(path.join(out, "bench.txt"), "utf8").trim().split("\n")) {
  const [kind, name, ns] = line.split(/\s+/);
  t[name] ??= {};
  t[name][kind] = Math.min(t[name][kind] ?? Infinity, Number(ns));
}
row(`ns per call, better of 2 (load ${benchLoad})`, "native", "wasm (node)", "ratio");
for (const [name, v] of Object.entries(t)) row(`  ${name}`, v.native.toFixed(1), v.wasm.toFixed(1), (v.wasm / v.native).toFixed(2) + "x");
NODE
