#!/usr/bin/env bash
# Installs what is missing, builds Vardel and runs every test, headless. Each chain of configure,
# build and test is a CMake workflow preset (CMakePresets.json; `cmake --workflow --preset NAME`
# runs one by hand); the stages below it need more than ctest: an X server, the hashes of several
# trees side by side, the page's figures, the fuzzers. Every stage runs, and any failure makes the
# script fail at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
setup=$SECONDS
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
failed=() timings=()
# stage NAME COMMAND...: runs one stage, notes a failure and the stage's wall time.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "=== $name"
  "$@" || failed+=("$name")
  timings+=("$(printf '  %-34s %3d min %02d s' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
}

# The game, its tests and the benchmarks in build/: every test that needs no X server (the unit
# tests, the slow ones, the window offscreen, the start without a display, the hardening runs and
# the leak check, which must not have been left out for want of valgrind).
stage "workflow default" cmake --workflow --preset default
ctest --preset default -N -L leak | grep form_leak_check >/dev/null || failed+=("leak check not registered")

# Tests that need an X server (test presets x11 and openbox, in build/), each preset under a
# server of its own: xvfb-run starts Xvfb on a free display with its own authority file and stops
# it afterwards. Skipped is not passed: each named test must be registered and have run there.
#   x11      the window's repaints and a held key under X
#   openbox  the window under openbox: a real screen reader listens while the panel is tabbed
#            through and a game is played by keys, and the window manager's requests leave the
#            window's size (each test starts openbox, Orca and the rest itself)
x_server_tests() {
  local preset=$1 log=build/$1-tests.log
  shift
  for t in "$@"; do
    ctest --preset "$preset" -N | grep "$t" >/dev/null || { echo "$preset: $t not registered" >&2; return 1; }
  done
  xvfb-run -a -e "build/xvfb-$preset.log" -s "-screen 0 1280x1024x24 -nolisten tcp" \
    env QT_QPA_PLATFORM=xcb ctest --preset "$preset" -j1 | tee "$log" && ! grep -q "did not run" "$log"
}
stage "tests x11 (xvfb-run)" x_server_tests x11 x11_repaints x11_held_key
stage "tests openbox (xvfb-run)" x_server_tests openbox orca_speech openbox_fixed_window
# The window natively on Wayland (test preset wayland, in build/): the test starts sway headless
# itself, in a runtime folder of its own (as root, sway runs as nobody). It runs under an X server
# of its own too, wide enough for the 1800 x 1000 window of its scale-2 reference under X11.
wayland_tests() {
  local log=build/wayland-tests.log
  ctest --preset wayland -N | grep wayland_native >/dev/null || { echo "wayland: wayland_native not registered" >&2; return 1; }
  xvfb-run -a -e build/xvfb-wayland.log -s "-screen 0 2048x1280x24 -nolisten tcp" \
    env -u WAYLAND_DISPLAY ctest --preset wayland -j1 -V | tee "$log" &&
    ! grep -qE "did not run|SKIP" "$log"
}
stage "tests wayland (sway headless)" wayland_tests

# The core and its tests under AddressSanitizer and UBSan (build-asan/), and the real form under
# them in a tree that builds only the soak (build-soak/): two minutes of random presses, typing,
# pastes, SET, PLAY, mode switches and dismissed boxes. Any report fails its test.
stage "workflow sanitizers" cmake --workflow --preset sanitizers
stage "workflow soak" cmake --workflow --preset soak
# The same game on every CPU and system: the workflows aarch64, armhf (qemu-user) and mingw
# (Wine), and one trace of random games with the same hash on all of them and on x86-64.
stage "cross check" bash scripts/cross-check.sh
# The core in WebAssembly under node and the page in headless Chromium against the desktop
# (workflow wasm), with the page's figures (scripts/web-check.sh).
stage "web check" bash scripts/web-check.sh
# libFuzzer on the conversions and on the game core, about a minute each (workflow fuzz).
stage "fuzzing" bash fuzz/run.sh "${VARDEL_FUZZ_SECONDS:-60}"
echo "=== time per stage (the set-up before them: $setup s)"
printf '%s\n' "${timings[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
