#!/usr/bin/env bash
# The same game on every CPU and system: the workflow of each cross target builds the Qt-free core
# and its tests for aarch64 and 32-bit ARM (armhf) with Debian's cross compilers or for 64-bit
# Windows with MinGW-w64, and ctest runs them through the toolchain's CMAKE_CROSSCOMPILING_EMULATOR:
# qemu-user for the ARM targets, Debian's wine64 for Windows (label cross). Each tree's tests
# include a seeded trace of 1,000 random games (every cut point as bits, every drawing call) that
# must print the hash recorded in tests/CMakeLists.txt; x86-64 runs the same trace in build/.
# This script shows the hashes side by side.
#
#   bash scripts/cross-check.sh                 x86-64 and every cross target
#   bash scripts/cross-check.sh armhf mingw     x86-64 and these (workflows aarch64, armhf, mingw)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
[ $# -gt 0 ] || set -- aarch64 armhf mingw
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
failed=()
declare -A traces

# The hash the trace printed in the last ctest run of a tree.
trace_of() {
  grep -ohE ' hash [0-9a-f]{16}' "$1/Testing/Temporary/LastTest.log" 2>/dev/null | tail -n 1 |
    cut -d' ' -f3
}

echo "== x86-64 (build/)"
if cmake --preset default >/dev/null &&
   cmake --build --preset default --target game_trace >/dev/null &&
   ctest --preset default -R '^game_trace$'; then
  traces[x86-64]=$(trace_of build)
else
  failed+=("x86-64 trace")
fi

for preset in "$@"; do
  dir=build-cross-$preset
  echo "== $preset ($dir/)"
  cmake --workflow --preset "$preset" || failed+=("workflow $preset")
  traces[$preset]=$(trace_of "$dir")
done

echo "== trace of 1000 random games"
for target in x86-64 "$@"; do
  printf '%-8s %s\n' "$target" "${traces[$target]:-(none)}"
  [ -n "${traces[$target]:-}" ] || failed+=("no trace from $target")
  [ "${traces[$target]:-}" = "${traces[x86-64]:-}" ] || failed+=("trace on $target differs from x86-64")
done
if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "identical on x86-64 and on $(sed 's/ /, /g' <<<"$*"): ${traces[x86-64]}"
