#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (the preset `fuzz`) and runs each one for
# a bounded time.
#
#   fuzz/run.sh              about 60 seconds per target (the test run)
#   fuzz/run.sh 3600         an hour per target; VARDEL_FUZZ_SECONDS=3600 does the same
#
# The two targets run side by side, one per core. Inputs found along the way are kept in
# build-fuzz/fuzz-work/<target>/ (the committed seeds in fuzz/corpus/ are only read), a failing
# input is written to build-fuzz/fuzz-artifacts/. Exits non-zero when a target crashes, times out,
# leaks, trips a sanitizer or finds a broken invariant.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${VARDEL_FUZZ_SECONDS:-60}}"
build=build-fuzz
targets=(conversions_fuzz game_fuzz)

CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} cmake --workflow --preset fuzz

declare -A maxLen=([conversions_fuzz]=256 [game_fuzz]=4096)
mkdir -p "$build/fuzz-artifacts"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/fuzz-work/$target"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${maxLen[$target]}" -timeout=20 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
    "$build/fuzz-work/$target" "fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done

status=0
for k in "${!targets[@]}"; do
  target="${targets[$k]}"
  if wait "${pids[$k]}"; then result=passed; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$target.log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/fuzz-$target.log")
  echo "fuzz $target: $result, ${runs:-?} runs in ${seconds} s (${rate:-?}/s)"
  if [ "$result" = FAILED ]; then
    grep -E "_fuzz: |ERROR|runtime error|SUMMARY|Test unit written" "$build/fuzz-$target.log" | head -20 || true
    echo "full log: $build/fuzz-$target.log"
  fi
done
exit "$status"
