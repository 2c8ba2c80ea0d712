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
# Every figure is a median, Google Benchmark's own over the repetitions (the start-up runs and the
# first SETs are benchmarks too: bench/startup/startup_bench.cpp). CPU time is what the
# benchmark's thread used; wall time includes waiting for a core, which the load average below
# explains.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
repetitions=${REPETITIONS:-10}
runs=${STARTUP_RUNS:-11}
setRuns=${SET_RUNS:-11}

bash scripts/setup.sh
# The presets `bench` (RelWithDebInfo like the game) and `bench-aligned` (the same core in another
# code layout: functions aligned to 64 bytes, loops to 32).
build=$root/build-bench
aligned=$root/build-bench-aligned
for preset in bench bench-aligned; do
  nice cmake --preset "$preset" >/dev/null
  nice cmake --build --preset "$preset" -j2 >/dev/null
done
log=$build/bench.log
: >"$log"

# The load average, sampled every 2 s while the figures are taken.
loadlog=$(mktemp)
(while :; do cut -d' ' -f1 /proc/loadavg >>"$loadlog"; sleep 2; done) &
sampler=$!
cleanup() {
  kill "$sampler" 2>/dev/null || true
  [ -n "${busPid:-}" ] && kill "$busPid" 2>/dev/null || true
  rm -f "$loadlog"
}
trap cleanup EXIT

echo "== Machine"
echo "nproc: $(nproc)"
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

# Runs a benchmark binary with REPS repetitions (the first argument) and prints Google
# Benchmark's median of each benchmark as "name wall cpu unit [counter=value...]".
medians() {
  local reps=$1
  shift
  "$@" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>>"$log" |
    awk -F, '
      $1 == "name" { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); column[i] = $i }; n = NF; next }
      $1 ~ /_median"$/ {
        name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
        sub(/\/iterations:1/, "", name); sub(/\/manual_time/, "", name)
        line = name " " $3 " " $4 " " $5
        for (i = 11; i <= n; i++) line = line " " column[i] "=" $i
        print line
      }'
}

# A counter of a "medians" line.
counter() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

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
  while read -r name wall cpu unit _; do
    printf '%-46s %10s %-2s %10s %-2s   %s\n' "$name" "$(fmt "$wall")" "$unit" "$(fmt "$cpu")" "$unit" \
      "$(target "$name")"
  done
}

echo
echo "== Benchmarks (median of $repetitions repetitions; wall and CPU time per call)"
printf '%-46s %13s %13s   %s\n' benchmark wall CPU target
core=$(medians "$repetitions" "$build/bench/core_bench")
coreAligned=$(medians "$repetitions" "$aligned/bench/core_bench")
print_medians <<<"$core"
QT_QPA_PLATFORM=offscreen medians "$repetitions" "$build/bench/ui_bench" | print_medians

echo
echo "== The computer's move in two code layouts (CPU time, median of $repetitions repetitions"
echo "   each; the second binary's functions are aligned to 64 bytes and its loops to 32; target:"
echo "   within 1.5x of each other)"
printf '%-46s %12s %12s %8s\n' benchmark default aligned ratio
join <(cut -d' ' -f1-4 <<<"$core" | sort -k1,1) <(cut -d' ' -f1-4 <<<"$coreAligned" | sort -k1,1) |
  while read -r name _ cpu unit _ cpuAligned _; do
    [[ $name == BM_FindComputerMove_* ]] || continue
    hi=$(awk -v a="$cpu" -v b="$cpuAligned" 'BEGIN{print (a > b) ? a / b : b / a}')
    printf '%-46s %9s %-2s %9s %-2s %8.2f\n' "$name" "$(fmt "$cpu")" "$unit" "$(fmt "$cpuAligned")" \
      "$unit" "$hi"
  done

# ---- the first SET of a fresh process, and start-up --------------------------------------
startupBench=$build/bench/startup_bench
# The two platforms: Qt's offscreen platform, and an X server of our own on a free display
# (xvfb-run; it stops the server when the command ends).
offscreen=(env QT_QPA_PLATFORM=offscreen)
xvfb=(xvfb-run -a -e "$build/xvfb.log" -s "-screen 0 1280x1024x24 -nolisten tcp"
      env QT_QPA_PLATFORM=xcb)

# The median first and second SET on one platform (the command prefix given).
first_sets() {
  local label=$1 target=$2 line
  shift 2
  line=$(medians "$setRuns" "$@" "$startupBench" --first-set="$build/bench/first_set_probe" |
         grep '^BM_FirstSet ') || { echo "first SET probe failed; see $log" >&2; return 1; }
  printf '%-10s %18s %18s   %s\n' "$label" "$(fmt "$(cut -d' ' -f2 <<<"$line")")" \
    "$(fmt "$(counter "$line" second_set_ms)")" "$target"
}

# Runs the game and the two yardsticks in turn (after one unmeasured run each) on one platform
# and prints their medians and the ratios of the game to each yardstick.
row() { printf '%-10s %-24s %11s %9s %10s %14s %11s\n' "$@"; }
startup() {
  local label=$1 lines name line G=() T=() B=() r=() s=() k
  shift
  lines=$(medians "$runs" "$@" "$startupBench" --benchmark_enable_random_interleaving=true \
    --probe="$build/bench/startup_probe" --shim="$build/bench/libfirst_frame_shim.so" \
    --program=Vardel="$build/Vardel" --program=text="$build/bench/text_window" \
    --program=bare="$build/bench/bare_window")
  # wall, CPU, Pss, private dirty, peak of one program
  for name in Vardel text bare; do
    line=$(grep "^BM_Startup/$name " <<<"$lines") ||
      { echo "start-up of $name failed; see $log" >&2; return 1; }
    local figures=("$(cut -d' ' -f2 <<<"$line")" "$(counter "$line" cpu_ms)"
                   "$(counter "$line" pss_kib)" "$(counter "$line" private_dirty_kib)"
                   "$(counter "$line" max_rss_kib)")
    case $name in
      Vardel) G=("${figures[@]}") ;;
      text) T=("${figures[@]}") ;;
      bare) B=("${figures[@]}") ;;
    esac
  done
  shown() { printf '%s %s %.0f %.0f %.0f' "$(fmt "$1")" "$(fmt "$2")" "$3" "$4" "$5"; }
  # shellcheck disable=SC2046
  row "$label" Vardel $(shown "${G[@]}")
  # shellcheck disable=SC2046
  row "$label" "window + 1 label" $(shown "${T[@]}")
  # shellcheck disable=SC2046
  row "$label" "bare window" $(shown "${B[@]}")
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

echo
echo "== First SET of a fresh process (default texts; median of $setRuns processes; the"
echo "   button is pressed 200 ms after the window is shown)"
printf '%-10s %18s %18s   %s\n' platform "first SET (ms)" "second SET (ms)" target
first_sets offscreen "first <= 5 ms" "${offscreen[@]}"
first_sets Xvfb "" "${xvfb[@]}"

echo
echo "== Start-up with a session bus: exec to first frame (wall, and the CPU time the program"
echo "   used), memory at the first frame (Pss; private dirty), peak resident memory (median of"
echo "   $runs runs each; target: Vardel / window + label <= 1.10 in time and in private memory)"
row platform program "wall (ms)" "CPU (ms)" "Pss (KiB)" "private (KiB)" "peak (KiB)"
startup offscreen "${offscreen[@]}"
startup Xvfb "${xvfb[@]}"

echo
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "load average (1 min) during the run, sampled every 2 s: min $(sort -g "$loadlog" | head -n1)," \
  "mean $(awk '{t += $1} END {printf "%.1f", t / NR}' "$loadlog"), max $(sort -g "$loadlog" | tail -n1)"
