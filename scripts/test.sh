#!/usr/bin/env bash
# Installs what is missing, builds Vardel and runs every test, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"

# Hardening: no input may crash the program or corrupt the board. Every stage runs; any failure
# makes the script fail at the end.
failed=()
# The leak check (valgrind over the form's start and close) is part of the run above; make sure
# it was not left out for want of valgrind.
ctest --test-dir build -N -L leak | grep form_leak_check >/dev/null || failed+=("leak check not registered")
# The window-system tests (label x11) skip in the headless run above; they run here under an X
# server of their own on a free display, which is stopped afterwards whatever the result.
x11_tests() {
  local dir xvfb display status=0
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -s "$dir/display" ] || ! kill -0 "$xvfb" 2>/dev/null && break; sleep 0.1; done
  display=$(head -n 1 "$dir/display")
  if [ -z "$display" ]; then
    cat "$dir/xvfb.log" >&2
    status=1
  else
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
      ctest --test-dir build -L x11 --output-on-failure --no-tests=error | tee "$dir/ctest.log" || status=1
    # Skipped is not passed: the test must have run against this server.
    grep -q "did not run" "$dir/ctest.log" && status=1
  fi
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  trap - EXIT
  rm -rf "$dir"
  return "$status"
}
for t in x11_repaints x11_held_key; do
  ctest --test-dir build -N -L x11 | grep "$t" >/dev/null || failed+=("X11 test $t not registered")
done
x11_tests || failed+=("X11 tests")
# The core and its tests under AddressSanitizer and UBSan: any report fails its test.
if cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_GUI=OFF \
     -DVARDEL_BENCHMARKS=OFF -DVARDEL_SANITIZE=ON >/dev/null &&
   nice cmake --build build-asan -j"$(nproc)"; then
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j"$(nproc)" ||
    failed+=("sanitizer tests")
else
  failed+=("sanitizer build")
fi
# The real form under the sanitizers, in a tree of its own that builds only the soak: two minutes
# of random presses, typing, pastes, SET, PLAY, mode switches and dismissed boxes.
if cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDEL_GUI=ON \
     -DVARDEL_BENCHMARKS=OFF -DVARDEL_SANITIZE=ON >/dev/null &&
   nice cmake --build build-soak -j"$(nproc)" --target gui_soak; then
  ctest --test-dir build-soak -L soak --output-on-failure || failed+=("GUI soak")
else
  failed+=("soak build")
fi
# The same game on every CPU: the core's tests under qemu for aarch64 and armhf, one trace of
# random games identical on all three, and the core compiled with MinGW-w64.
bash scripts/cross-check.sh || failed+=("cross check")
# libFuzzer on the conversions and on the game core, about a minute each.
bash fuzz/run.sh "${VARDEL_FUZZ_SECONDS:-60}" || failed+=("fuzzing")
if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
