#!/usr/bin/env bash
# Builds the benchmarks in build-bench and prints every performance figure: the computer's move,
# painting the heaviest board, a whole press, and the start-up of the game against a bare Qt 6
# window (time to the first frame and peak resident memory), headless and under Xvfb.
#
#   bash bench/run.sh
#
# REPETITIONS (default 10) sets the benchmark repetitions, STARTUP_RUNS (default 11) the runs of
# each program on each platform. Figures are medians.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
repetitions=${REPETITIONS:-10}
runs=${STARTUP_RUNS:-11}

bash scripts/setup.sh
build=$root/build-bench
nice cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_TESTS=OFF \
  -DVARDEL_BENCHMARKS=ON >/dev/null
nice cmake --build "$build" -j2 --target Vardel core_bench ui_bench bare_window text_window \
  first_frame_shim startup_probe >/dev/null

echo "== Machine"
echo "nproc: $(nproc)"
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# Only the medians of the repetitions are shown.
medians() { grep -E '^(-|Benchmark|.*_median )'; }

echo
echo "== Benchmarks (median of $repetitions repetitions)"
"$build/bench/core_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true 2>/dev/null | medians
QT_QPA_PLATFORM=offscreen "$build/bench/ui_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true 2>/dev/null | medians

# ---- start-up -----------------------------------------------------------------------------
shim=$build/bench/libfirst_frame_shim.so
probe=$build/bench/startup_probe
game=$build/Vardel
bare=$build/bench/bare_window
text=$build/bench/text_window
log=$build/startup.log
: >"$log"

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# One run: "<ms> <KiB>" of the program, under the platform already in the environment.
probe_once() {
  local line
  line=$("$probe" "$shim" "$1" 2>>"$log") || { echo "start-up run of $1 failed; see $log" >&2; exit 1; }
  line=${line#first_frame_ms=}
  echo "${line%% max_rss_kib=*} ${line##*max_rss_kib=}"
}

# Runs the game and the two yardsticks in turn, after one unmeasured run each, and prints the
# medians and the ratios of the game to each yardstick.
startup() {
  local label=$1 g=() b=() t=() i
  for program in "$game" "$bare" "$text"; do probe_once "$program" >/dev/null; done
  for ((i = 0; i < runs; i++)); do
    g+=("$(probe_once "$game")")
    b+=("$(probe_once "$bare")")
    t+=("$(probe_once "$text")")
  done
  local gt gm bt bm tt tm
  gt=$(printf '%s\n' "${g[@]}" | cut -d' ' -f1 | median)
  gm=$(printf '%s\n' "${g[@]}" | cut -d' ' -f2 | median)
  bt=$(printf '%s\n' "${b[@]}" | cut -d' ' -f1 | median)
  bm=$(printf '%s\n' "${b[@]}" | cut -d' ' -f2 | median)
  tt=$(printf '%s\n' "${t[@]}" | cut -d' ' -f1 | median)
  tm=$(printf '%s\n' "${t[@]}" | cut -d' ' -f2 | median)
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
  row() { printf '%-10s %-24s %18s %18s\n' "$@"; }
  row "$label" Vardel "$gt" "$gm"
  row "$label" "bare Qt 6 window" "$bt" "$bm"
  row "$label" "Qt 6 window + 1 label" "$tt" "$tm"
  row "$label" "Vardel / bare" "$(ratio "$gt" "$bt")" "$(ratio "$gm" "$bm")"
  row "$label" "Vardel / window + label" "$(ratio "$gt" "$tt")" "$(ratio "$gm" "$tm")"
}

echo
echo "== Start-up: exec to first frame, peak resident memory (median of $runs runs each)"
printf '%-10s %-24s %18s %18s\n' platform program "first frame (ms)" "peak RSS (KiB)"

QT_QPA_PLATFORM=offscreen startup offscreen

# Our own X server on a free display, ended when the script ends.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>>"$log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
for ((i = 0; i < 100; i++)); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start; see $log" >&2; exit 1; }
DISPLAY=:$(head -n1 "$displayfile") QT_QPA_PLATFORM=xcb startup Xvfb
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
