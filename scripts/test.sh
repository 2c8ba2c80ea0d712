#!/usr/bin/env bash
# Installs what is missing, builds Vardel and runs every test, headless. Each stage runs once, in
# the tree of its CMake preset (CMakePresets.json); every stage runs, and any failure makes the
# script fail at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc)
failed=()

# Every test that needs no X server: the unit tests, the slow ones, the window offscreen, the
# start without a display, the hardening runs and the leak check (test preset `default`).
ctest --preset default -j"$jobs" || failed+=("tests")
# The leak check (valgrind over the form's start and close) must not have been left out for want
# of valgrind.
ctest --preset default -N -L leak | grep form_leak_check >/dev/null || failed+=("leak check not registered")

# Tests that need an X server (test presets x11 and openbox), each preset under a server of its
# own: xvfb-run starts Xvfb on a free display with its own authority file and stops it
# afterwards. Skipped is not passed: each named test must be registered and have run there.
#   x11      the window's repaints and a held key under X
#   openbox  the window under openbox: a real screen reader listens while the panel is tabbed
#            through and a game is played by keys, and the window manager's requests leave the
#            window's size (each test starts openbox, Orca and the rest itself)
x_server_tests() {
  local preset=$1 log=build/$1-tests.log
  shift
  for t in "$@"; do
    ctest --preset "$preset" -N | grep "$t" >/dev/null || { failed+=("$preset test $t not registered"); return; }
  done
  if ! xvfb-run -a -e "build/xvfb-$preset.log" -s "-screen 0 1280x1024x24 -nolisten tcp"       env QT_QPA_PLATFORM=xcb ctest --preset "$preset" | tee "$log" || grep -q "did not run" "$log"; then
    failed+=("$preset tests")
  fi
}
x_server_tests x11 x11_repaints x11_held_key
x_server_tests openbox orca_speech openbox_fixed_window

# The core and its tests under AddressSanitizer and UBSan: any report fails its test.
if cmake --preset sanitizers >/dev/null && nice cmake --build --preset sanitizers -j"$jobs"; then
  ctest --preset sanitizers -j"$jobs" || failed+=("sanitizer tests")
else
  failed+=("sanitizer build")
fi
# The real form under the sanitizers, in a tree of its own that builds only the soak: two minutes
# of random presses, typing, pastes, SET, PLAY, mode switches and dismissed boxes.
if cmake --preset soak >/dev/null && nice cmake --build --preset soak -j"$jobs"; then
  ctest --preset soak || failed+=("GUI soak")
else
  failed+=("soak build")
fi
# The same game on every CPU and system: the core's tests for aarch64 and armhf under qemu-user
# and for Windows under Wine, and one trace of random games with the same hash on all four.
bash scripts/cross-check.sh || failed+=("cross check")
# --- web: the core in WebAssembly under node (its tests, the trace against x86-64) and the web
# page in headless Chromium against the desktop's results (scripts/web-check.sh).
bash scripts/web-check.sh || failed+=("web")
# --- end web
# libFuzzer on the conversions and on the game core, about a minute each.
bash fuzz/run.sh "${VARDEL_FUZZ_SECONDS:-60}" || failed+=("fuzzing")
if [ ${#failed[@]} -ne 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
