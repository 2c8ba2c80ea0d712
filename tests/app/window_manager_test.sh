#!/usr/bin/env bash
# The window under a real window manager (openbox): a maximise request, a full-screen request, a
# resize request and a drag of the frame's corner with the mouse each leave the client area at
# 900 x 500. Usage: window_manager_test.sh PATH-TO-Vardel. Needs DISPLAY (run it under xvfb-run;
# exit code 77 without one); starts openbox itself, so no other window manager may run there.
set -u
source "$(dirname "$0")/x_session.sh"
program=$1
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no X server"; exit 77; }
for tool in openbox xdotool wmctrl xwininfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do kill "${pids[k]}" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

HOME=$work openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 wmctrl -m >/dev/null 2>&1 || { echo "FAIL: openbox did not start"; exit 1; }
QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
pids+=($!)
window=""
wait_for 30 find_window || { echo "FAIL: the window did not appear"; exit 1; }
sleep 1

size() { xwininfo -id "$window" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'; }
failures=0
is_fixed_size() { [ "$(size)" = "900x500" ]; }
check() {  # after the window manager has acted (a loaded machine is given up to 6 s more)
  sleep 1.5
  wait_for 6 is_fixed_size
  local now
  now=$(size)
  if [ "$now" = "900x500" ]; then
    echo "ok: $1: $now"
  else
    echo "FAIL: $1: the client area is $now"
    failures=$((failures + 1))
  fi
  wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz 2>/dev/null
  wmctrl -i -r "$window" -b remove,fullscreen 2>/dev/null
  sleep 0.5
}

check "at the start"
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
check "a maximise request"
wmctrl -i -r "$window" -b add,fullscreen
check "a full-screen request"
xdotool windowsize "$window" 1100 700
check "a resize request"
# The frame's bottom right corner, dragged 150 pixels right and down with the mouse.
eval "$(xdotool getwindowgeometry --shell "$window")"
frame=$(xwininfo -id "$window" -frame 2>/dev/null | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }')
read -r fx fy fw fh <<<"$frame"
xdotool mousemove $((fx + fw - 2)) $((fy + fh - 2)) sleep 0.3 mousedown 1 sleep 0.3 \
  mousemove $((fx + fw + 60)) $((fy + fh + 60)) sleep 0.3 \
  mousemove $((fx + fw + 150)) $((fy + fh + 150)) sleep 0.3 mouseup 1
check "a drag of the frame's corner"
[ "$failures" -eq 0 ] || { echo "FAIL: $failures checks failed"; exit 1; }
echo "PASS"
