#!/usr/bin/env bash
# The same game on every CPU: builds the Qt-free core and its tests for aarch64 and 32-bit ARM
# (armhf) with Debian's cross compilers and runs them under qemu-user, compares a seeded trace of
# random games (every cut point as bits, every drawing call) across x86-64, aarch64 and armhf,
# and compiles the core with MinGW-w64 for Windows.
#
#   bash scripts/cross-check.sh
#
# VARDEL_TRACE_GAMES (default 1000) sets the number of games in the trace.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
games=${VARDEL_TRACE_GAMES:-1000}
jobs=$(nproc)
gtest_src=/usr/src/googletest/googletest
failed=()

configure() {  # build directory, toolchain name, extra options...
  local dir=$1 toolchain=$2
  shift 2
  nice cmake --no-warn-unused-cli -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_GUI=OFF -DVARDEL_BENCHMARKS=OFF \
    -DVARDEL_GTEST_SOURCE_DIR="$gtest_src" "$@" >/dev/null
}

declare -A traces
echo "== x86-64 (native)"
nice cmake -S . -B build-cross-x86_64 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_GUI=OFF \
  -DVARDEL_BENCHMARKS=OFF >/dev/null
nice cmake --build build-cross-x86_64 -j"$jobs" --target game_trace >/dev/null
traces[x86_64]=$(build-cross-x86_64/tests/game_trace "$games")
echo "${traces[x86_64]}"

for target in aarch64-linux-gnu arm-linux-gnueabihf; do
  echo "== $target (qemu-user)"
  dir=build-cross-$target
  qemu=(qemu-aarch64 -L /usr/$target)
  [ "$target" = arm-linux-gnueabihf ] && qemu=(qemu-arm -L /usr/$target)
  if ! configure "$dir" "$target" ||
     ! nice cmake --build "$dir" -j"$jobs" \
         --target core_tests extended_tests extended_tests_portable game_trace >/dev/null; then
    failed+=("$target build")
    continue
  fi
  # The unit tests of the core and of Extended (the long hardening runs stay on x86-64).
  for t in core_tests extended_tests extended_tests_portable; do
    if out=$("${qemu[@]}" "$dir/tests/$t" --gtest_brief=1 2>&1); then
      echo "$t: $(echo "$out" | grep -E '^\[  PASSED  \]')"
    else
      echo "$out" | tail -30
      failed+=("$target $t")
    fi
  done
  traces[$target]=$("${qemu[@]}" "$dir/tests/game_trace" "$games")
  echo "${traces[$target]}"
done

echo "== x86_64-w64-mingw32 (compile only)"
if configure build-cross-mingw x86_64-w64-mingw32 &&
   nice cmake --build build-cross-mingw -j"$jobs" --target vardel_core game_trace >/dev/null; then
  echo "vardel_core and game_trace.exe built"
else
  failed+=("MinGW-w64 build")
fi

echo "== trace"
for target in "${!traces[@]}"; do
  if [ "${traces[$target]}" != "${traces[x86_64]}" ]; then
    failed+=("trace on $target differs from x86-64")
  fi
done
[ ${#traces[@]} -eq 3 ] || failed+=("trace missing on some target")
if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "identical on x86-64, aarch64 and armhf: ${traces[x86_64]##* }"
