#!/usr/bin/env bash
# The same game on every CPU and system: the workflow of each cross target builds the Qt-free core
# and its tests for aarch64 and 32-bit ARM (armhf) with Debian's cross compilers or for 64-bit
# Windows with MinGW-w64, and ctest runs them through the toolchain's CMAKE_CROSSCOMPILING_EMULATOR:
# qemu-user for the ARM targets, Debian's wine64 for Windows (label cross). Each tree's tests
# include a seeded trace of 1,000 random games (every cut point as bits, every drawing call) that
# must print the hash recorded in tests/CMakeLists.txt; x86-64 runs the same trace in build/.
# This script shows the hashes side by side, as each tree's JUnit file holds them.
#
#   bash scripts/cross-check.sh                 x86-64 and every cross target
#   bash scripts/cross-check.sh armhf mingw     x86-64 and these (workflows aarch64, armhf, mingw)
#   bash scripts/cross-check.sh --native-tested ...
#                                               build/ has just been built and its default test
#                                               preset run (the test command does so): x86-64's
#                                               hash is read from build/junit-default.xml, and
#                                               build/ is left alone
set -euo pipefail
cd "$(dirname "$0")/.."
native_tested=false
if [ "${1:-}" = --native-tested ]; then
  native_tested=true
  shift
fi
bash scripts/setup.sh
[ $# -gt 0 ] || set -- aarch64 armhf mingw
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
failed=()
declare -A traces

# The hash game_trace printed, as a ctest JUnit file records its output.
trace_of() {
  python3 - "$1" <<'PY' 2>/dev/null || true
import re, sys, xml.etree.ElementTree as ET
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("name") == "game_trace":
        hashes = re.findall(r" hash ([0-9a-f]{16})", case.findtext("system-out") or "")
        print(hashes[-1] if hashes else "")
PY
}

echo "== x86-64 (build/)"
if $native_tested; then
  traces[x86-64]=$(trace_of build/junit-default.xml)
elif cmake --preset default >/dev/null &&
   cmake --build --preset default --target game_trace >/dev/null &&
   ctest --test-dir build -R '^game_trace$' --output-on-failure --output-junit junit-trace.xml; then
  traces[x86-64]=$(trace_of build/junit-trace.xml)
else
  failed+=("x86-64 trace")
fi

for preset in "$@"; do
  dir=build-cross-$preset
  echo "== $preset ($dir/)"
  rm -f "$dir/junit-$preset.xml"
  cmake --workflow --preset "$preset" || failed+=("workflow $preset")
  traces[$preset]=$(trace_of "$dir/junit-$preset.xml")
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
