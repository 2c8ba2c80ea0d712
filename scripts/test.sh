#!/usr/bin/env bash
# Installs what is missing, builds Vardel and runs its tests, headless, in one of two tiers:
#   bash scripts/test.sh          the full tier (the README's test command, CI's): every test
#   bash scripts/test.sh quick    the quick tier, for every commit: the unit tests, the form
#                                 offscreen and under X, the page in Chromium
# Each chain of configure, build and test is a CMake workflow preset (CMakePresets.json;
# `cmake --workflow --preset NAME` runs one by hand); the stages below it need more than ctest: an
# X server, the hashes of several trees side by side, the fuzzers. Results come from exit codes
# and ctest's JUnit files (scripts/junit.py), never from its logs. Every stage runs, and any
# failure makes the script fail at the end. The figures, which never fail, are scripts/figures.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
tier=${1:-full}
case "$tier" in
  full | quick) ;;
  *) echo "usage: $0 [quick]" >&2; exit 2 ;;
esac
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

# Tests that need an X server (test presets x11 and openbox, in build/), each preset under a
# server of its own: xvfb-run starts Xvfb on a free display with its own authority file and stops
# it afterwards. Skipped is not passed: each named test must be registered and have run there
# (its JUnit file says so).
#   x11      the window's repaints and a held key under X
#   openbox  the window under openbox: a real screen reader listens while the panel is tabbed
#            through and a game is played by keys, in the window and in the page in Chromium and
#            Firefox, and the window manager's requests leave the window's size (each test
#            starts openbox, Orca and the rest itself)
x_server_tests() {
  local preset=$1
  shift
  rm -f "build/junit-$preset.xml"
  xvfb-run -a -e "build/xvfb-$preset.log" -s "-screen 0 1280x1024x24 -nolisten tcp" \
    env QT_QPA_PLATFORM=xcb ctest --preset "$preset" -j1 || true
  python3 scripts/junit.py "build/junit-$preset.xml" --require "$@"
}

# The page in one engine: the desktop's reference program from build/, the site alone in
# build-wasm/, its checks in Chromium.
page_in_chromium() {
  cmake --build --preset default --target web_reference &&
    cmake --preset wasm >/dev/null && cmake --build --preset page && ctest --preset page-chromium
}

finish() {
  echo "=== time per stage (the set-up before them: $setup s)"
  printf '%s\n' "${timings[@]}"
  if [ ${#failed[@]} -ne 0 ]; then
    printf 'FAILED: %s\n' "${failed[@]}" >&2
    exit 1
  fi
}

if [ "$tier" = quick ]; then
  # The unit tests (workflow quick), then the rest of build/ and the form on Qt's offscreen
  # platform (test preset form) and under X (x11), then the page in Chromium.
  stage "workflow quick" cmake --workflow --preset quick
  stage "form offscreen" bash -c "cmake --build --preset default && ctest --preset form"
  stage "tests x11 (xvfb-run)" x_server_tests x11 x11_repaints x11_held_key
  stage "the page in Chromium" page_in_chromium
  finish
  exit 0
fi

# The game, its tests and the benchmarks in build/: every test that needs no X server (the unit
# tests, the slow ones, the window offscreen, the start without a display, the hardening runs and
# the leak check, which must not have been left out for want of valgrind).
stage "workflow default" cmake --workflow --preset default
# (Listed without the preset: a run of it, even one that only lists, writes its JUnit file anew,
# and the cross check reads build/junit-default.xml.)
ctest --test-dir build -N -L leak | grep form_leak_check >/dev/null || failed+=("leak check not registered")

# The stages that need nothing but the processor run in the background, beside the stages with a
# window, a screen reader or a browser, at the lowest CPU and I/O priority (the idle scheduling
# class: they run only on a processor nothing else wants): those keep the machine's time as
# theirs, and these take what is left (most of it: the others mostly wait).
# None of them touches build/, where the others run. Their output goes to build/background.log
# and is shown once they have finished.
#   fuzzing       libFuzzer on the conversions and on the game core, about a minute each; first,
#                 while the screen reader's tests leave the processors nearly idle, as its
#                 minute has the more runs the less the foreground computes
#   sanitizers    the core and its tests under AddressSanitizer and UBSan (build-asan/)
#   cross check   the same game on every CPU and system: the workflows aarch64, armhf (qemu-user)
#                 and mingw (Wine), and one trace of random games with the same hash on all of
#                 them and on x86-64 (as build/'s tests above printed it)
background_stages() {
  chrt --idle --pid 0 "$BASHPID" 2>/dev/null || renice -n 19 -p "$BASHPID" >/dev/null
  ionice -c 3 -p "$BASHPID" 2>/dev/null || true
  failed=() timings=()
  stage "background: fuzzing" bash fuzz/run.sh "${VARDEL_FUZZ_SECONDS:-60}"
  stage "background: sanitizers" cmake --workflow --preset sanitizers
  stage "background: cross check" bash scripts/cross-check.sh --native-tested
  printf '%s\n' "${timings[@]}" >build/background.timings
  printf '%s\n' "${failed[@]}" >build/background.failed
}
rm -f build/background.timings build/background.failed
echo "=== in the background, output in build/background.log: fuzzing, sanitizers, cross check"
# A process group of its own (job control on for this one job), so that an interrupted run stops
# it too.
set -m
background_stages >build/background.log 2>&1 &
background=$!
set +m
trap 'kill -TERM -- "-$background" 2>/dev/null' EXIT

stage "tests x11 (xvfb-run)" x_server_tests x11 x11_repaints x11_held_key
# The page's Orca tests serve the page of the workflow `web` (build-web/).
openbox_tests() {
  cmake --workflow --preset web >build/web-for-orca.log 2>&1 || { echo "the page did not build (build/web-for-orca.log)" >&2; return 1; }
  x_server_tests openbox orca_speech orca_page_chromium orca_page_firefox openbox_fixed_window
}
stage "tests openbox (xvfb-run)" openbox_tests
# The window natively on Wayland (test preset wayland, in build/): the test starts sway headless
# itself, in a runtime folder of its own (as root, sway runs as nobody). It runs under an X server
# of its own too, wide enough for the 1800 x 1000 window of its scale-2 reference under X11. Its
# cases' own JUnit file shows a case that skipped itself.
wayland_tests() {
  rm -f build/junit-wayland-cases.xml
  xvfb-run -a -e build/xvfb-wayland.log -s "-screen 0 2048x1280x24 -nolisten tcp" \
    env -u WAYLAND_DISPLAY ctest --preset wayland -j1 -V || true
  python3 scripts/junit.py build/junit-wayland.xml --require wayland_native &&
    python3 scripts/junit.py build/junit-wayland-cases.xml
}
stage "tests wayland (sway headless)" wayland_tests
# The real form under the sanitizers, in a tree that builds only the soak (build-soak/): two
# minutes of random presses, typing, pastes, SET, PLAY, mode switches and dismissed boxes; any
# report, a leak or a handler slower than a second fails it.
stage "workflow soak" cmake --workflow --preset soak
# The core in WebAssembly under node, and the page in Chromium, Firefox and WebKit against the
# desktop and through Lighthouse (workflow wasm, after build/'s reference program:
# scripts/web-check.sh).
stage "web check" bash scripts/web-check.sh

wait "$background" || failed+=("background stages")
trap - EXIT
echo "=== the background stages' output (build/background.log)"
cat build/background.log
if [ -f build/background.timings ]; then
  mapfile -t lines <build/background.timings
  timings+=("${lines[@]}")
  while IFS= read -r line; do
    [ -z "$line" ] || failed+=("$line")
  done <build/background.failed
else
  failed+=("background stages (no result)")
fi

finish
