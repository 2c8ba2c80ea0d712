#!/usr/bin/env bash
# Builds the benchmarks and prints every performance figure with its target: the computer's move
# on the boards that make it work hardest (in two code layouts), drawing the worst boards at
# device pixel ratio 1 and 2, a whole press, a fresh process's first SET, and the start-up of the
# game against a window with one label and a bare window (time to the first frame and memory at
# that frame), headless and under Xvfb, with a session bus as on a desktop.
#
#   bash bench/run.sh
#
# REPETITIONS (default 10) sets the benchmark repetitions, STARTUP_RUNS (default 11) the runs of
# each program on each platform, SET_RUNS (default 11) the fresh processes for the first SET.
# Every figure is a median. CPU time is what the benchmark's thread used; wall time includes
# waiting for a core, which the load average below explains.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
repetitions=${REPETITIONS:-10}
runs=${STARTUP_RUNS:-11}
setRuns=${SET_RUNS:-11}

bash scripts/setup.sh
build=$root/build-bench
nice cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_TESTS=OFF \
  -DVARDEL_BENCHMARKS=ON >/dev/null
nice cmake --build "$build" -j2 --target Vardel core_bench ui_bench bare_window text_window \
  first_frame_shim startup_probe first_set_probe >/dev/null
# The same core in another code layout: functions aligned to 64 bytes, loops to 32.
aligned=$root/build-bench-aligned
nice cmake -S . -B "$aligned" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_TESTS=OFF \
  -DVARDEL_GUI=OFF -DVARDEL_BENCHMARKS=ON -DCMAKE_CXX_FLAGS="-falign-functions=64 -falign-loops=32" \
  >/dev/null
nice cmake --build "$aligned" -j2 --target core_bench >/dev/null

# The load average, sampled every 2 s while the figures are taken.
loadlog=$(mktemp)
(while :; do cut -d' ' -f1 /proc/loadavg >>"$loadlog"; sleep 2; done) &
sampler=$!
cleanup() {
  kill "$sampler" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  [ -n "${busPid:-}" ] && kill "$busPid" 2>/dev/null || true
  rm -f "$loadlog" "${displayfile:-}"
}
trap cleanup EXIT

echo "== Machine"
echo "nproc: $(nproc)"
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

# Every repetition of a benchmark binary as "name wall cpu unit" lines.
bench_repetitions() {
  "$@" --benchmark_repetitions="$repetitions" --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /^"BM_/ && $1 !~ /_(mean|median|stddev|cv)"$/ {gsub(/"/, "", $1); print $1, $3, $4, $5}'
}

# The median wall and CPU time of each benchmark over the lines given.
medians_of() {
  sort -k1,1 -s | awk '
    function med(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function flush() { if (name != "") print name, med(w, n), med(c, n), unit }
    $1 != name { flush(); name = $1; n = 0; delete w; delete c }
    { n++; w[n] = $2; c[n] = $3; unit = $4 }
    END { flush() }'
}

# Three significant figures, without exponents.
fmt() { awk -v v="$1" 'BEGIN{printf (v >= 100 ? "%.0f" : (v >= 10 ? "%.1f" : "%.2f")), v}'; }

# The target beside each benchmark.
target() {
  case $1 in
    BM_FindComputerMove_*) echo "<= 2 us" ;;
    BM_DrawBoard_*/1) echo "<= 1 ms" ;;
    BM_DrawBoard_*/2) echo "<= 3 ms" ;;
    BM_Press_*) echo "<= 16 ms" ;;
    BM_Key_*) echo "<= 50 us" ;;
    *) echo "" ;;
  esac
}

print_medians() {
  local name wall cpu unit
  while read -r name wall cpu unit; do
    printf '%-46s %10s %-2s %10s %-2s   %s\n' "$name" "$(fmt "$wall")" "$unit" "$(fmt "$cpu")" "$unit" \
      "$(target "$name")"
  done
}

echo
echo "== Benchmarks (median of $repetitions repetitions; wall and CPU time per call)"
printf '%-46s %13s %13s   %s\n' benchmark wall CPU target
# The two layouts of the computer's move run in turn, twice each, so that both meet the same load.
core=() coreAligned=()
for round in 1 2; do
  core+=("$(bench_repetitions "$build/bench/core_bench")")
  coreAligned+=("$(bench_repetitions "$aligned/bench/core_bench")")
done
core=$(printf '%s\n' "${core[@]}" | medians_of)
coreAligned=$(printf '%s\n' "${coreAligned[@]}" | medians_of)
print_medians <<<"$core"
QT_QPA_PLATFORM=offscreen bench_repetitions "$build/bench/ui_bench" | medians_of | print_medians

echo
echo "== The computer's move in two code layouts (CPU time, median of $((2 * repetitions))"
echo "   repetitions each; the second binary's functions are aligned to 64 bytes and its loops to"
echo "   32; target: within 1.5x of each other)"
printf '%-46s %12s %12s %8s\n' benchmark default aligned ratio
join <(sort -k1,1 <<<"$core") <(sort -k1,1 <<<"$coreAligned") |
  while read -r name _ cpu unit _ cpuAligned _; do
    [[ $name == BM_FindComputerMove_* ]] || continue
    hi=$(awk -v a="$cpu" -v b="$cpuAligned" 'BEGIN{print (a > b) ? a / b : b / a}')
    printf '%-46s %9s %-2s %9s %-2s %8.2f\n' "$name" "$(fmt "$cpu")" "$unit" "$(fmt "$cpuAligned")" \
      "$unit" "$hi"
  done

# ---- the first SET of a fresh process ------------------------------------------------------
setlog=$build/first_set.log
: >"$setlog"
first_sets() {
  local firsts=() seconds=() line i
  for ((i = 0; i < setRuns; i++)); do
    line=$("$build/bench/first_set_probe" 2>>"$setlog") || { echo "first SET probe failed; see $setlog" >&2; exit 1; }
    firsts+=("$(sed -E 's/.*first_set_ms=([0-9.]+).*/\1/' <<<"$line")")
    seconds+=("$(sed -E 's/.*second_set_ms=([0-9.]+).*/\1/' <<<"$line")")
  done
  printf '%-10s %18s %18s   %s\n' "$1" "$(fmt "$(printf '%s\n' "${firsts[@]}" | median)")" \
    "$(fmt "$(printf '%s\n' "${seconds[@]}" | median)")" "$2"
}

# ---- start-up ------------------------------------------------------------------------------
shim=$build/bench/libfirst_frame_shim.so
probe=$build/bench/startup_probe
game=$build/Vardel
bare=$build/bench/bare_window
text=$build/bench/text_window
log=$build/startup.log
: >"$log"

# One run: "<ms> <CPU ms> <peak RSS> <Pss> <private dirty>" (KiB) of the program, under the
# platform already in the environment.
probe_once() {
  local line
  line=$("$probe" "$shim" "$1" 2>>"$log") || { echo "start-up run of $1 failed; see $log" >&2; exit 1; }
  sed -E 's/first_frame_ms=([0-9.]+) cpu_ms=([0-9.]+) max_rss_kib=([0-9]+) pss_kib=(-?[0-9]+) private_dirty_kib=(-?[0-9]+)/\1 \2 \3 \4 \5/' <<<"$line"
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
  col() { local k=$1; shift; printf '%s\n' "$@" | cut -d' ' -f"$k" | median; }
  local G=() B=() T=() k
  for k in 1 2 4 5 3; do
    G+=("$(col "$k" "${g[@]}")")
    B+=("$(col "$k" "${b[@]}")")
    T+=("$(col "$k" "${t[@]}")")
  done
  row() { printf '%-10s %-24s %11s %9s %10s %14s %11s\n' "$@"; }
  row "$label" Vardel "${G[@]}"
  row "$label" "window + 1 label" "${T[@]}"
  row "$label" "bare window" "${B[@]}"
  local r=() s=()
  for k in 0 1 2 3 4; do
    r+=("$(ratio "${G[$k]}" "${T[$k]}")")
    s+=("$(ratio "${G[$k]}" "${B[$k]}")")
  done
  row "$label" "Vardel / window + label" "${r[@]}"
  row "$label" "Vardel / bare" "${s[@]}"
}

# A session bus of our own, as a desktop has one: without it every Qt program starts
# dbus-launch --autolaunch itself.
busInfo=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$busInfo")
busPid=$(sed -n 2p <<<"$busInfo")

# Our own X server on a free display, ended when the script ends.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" 2>>"$log" &
xvfb=$!
for ((i = 0; i < 100; i++)); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start; see $log" >&2; exit 1; }
xdisplay=:$(head -n1 "$displayfile")

echo
echo "== First SET of a fresh process (default texts; median of $setRuns processes; the"
echo "   button is pressed 200 ms after the window is shown)"
printf '%-10s %18s %18s   %s\n' platform "first SET (ms)" "second SET (ms)" target
QT_QPA_PLATFORM=offscreen first_sets offscreen "first <= 5 ms"
DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb first_sets Xvfb ""

echo
echo "== Start-up with a session bus: exec to first frame (wall, and the CPU time the program"
echo "   used), memory at the first frame (Pss; private dirty), peak resident memory (median of"
echo "   $runs runs each; target: Vardel / window + label <= 1.10 in time and in private memory)"
row() { printf '%-10s %-24s %11s %9s %10s %14s %11s\n' "$@"; }
row platform program "wall (ms)" "CPU (ms)" "Pss (KiB)" "private (KiB)" "peak (KiB)"
QT_QPA_PLATFORM=offscreen startup offscreen
DISPLAY=$xdisplay QT_QPA_PLATFORM=xcb startup Xvfb

echo
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "load average (1 min) during the run, sampled every 2 s: min $(sort -g "$loadlog" | head -n1)," \
  "median $(median <"$loadlog"), max $(sort -g "$loadlog" | tail -n1)"
