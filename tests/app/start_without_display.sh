#!/usr/bin/env bash
# Starts the program where no display can be opened and checks that it says so in one line on
# stderr, naming what to do, and ends with exit code 1: no abort, no core dump, nothing that
# looks like success.
# Usage: start_without_display.sh PATH-TO-Vardel
set -u
program=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A runtime folder, as a session has: without one the Wayland library says so on a line of its own.
mkdir -m 700 "$work/runtime"
# The program as on a system without Qt's Wayland platform (qt6-wayland): a copy beside a qt.conf
# whose plugin folder holds the X11 platform alone.
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
mkdir -p "$work/bin" "$work/plugins/platforms"
cp "$program" "$work/bin/Vardel"
ln -s "$plugins/platforms/libqxcb.so" "$work/plugins/platforms/libqxcb.so"
printf '[Paths]\nPlugins=%s\n' "$work/plugins" >"$work/bin/qt.conf"

# A display number with no server behind it.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# A Wayland socket name with no compositor behind it.
nowhere=vardel-no-compositor-$$

# name | program | environment changes | what the reason must contain | what to do
cases=(
  "no DISPLAY, no platform|$program|-u DISPLAY -u QT_QPA_PLATFORM|could not connect to display|start it in a desktop session, or name a display in WAYLAND_DISPLAY or DISPLAY"
  "an unknown platform|$program|-u DISPLAY QT_QPA_PLATFORM=bogus|\"bogus\"|unset QT_QPA_PLATFORM or set it to wayland or xcb"
  "a display with no server|$program|-u QT_QPA_PLATFORM DISPLAY=:$free|could not connect to display :$free|start an X server at DISPLAY=:$free, or name a running one"
  "a framebuffer that is not there|$program|-u DISPLAY QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0|no screens available|choose a platform with a screen"
  "a Wayland session with no compositor|$program|-u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$nowhere|Failed to create wl_display|start a Wayland compositor at WAYLAND_DISPLAY=$nowhere, or name a running one"
  "a Wayland session without qt6-wayland or X|$work/bin/Vardel|-u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=$nowhere|\"wayland\"|install qt6-wayland, or start an X server"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name binary changes reason todo <<<"$entry"
  err=$(mktemp)
  # shellcheck disable=SC2086
  env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE $changes XDG_RUNTIME_DIR="$work/runtime" "$binary" \
    </dev/null >/dev/null 2>"$err"
  status=$?
  lines=$(wc -l <"$err")
  line=$(head -n 1 "$err")
  problem=""
  if [ "$status" -ne 1 ]; then
    problem="exit status $status, expected 1"
    [ "$status" -gt 128 ] && problem="$problem (killed by signal $((status - 128)))"
  elif [ "$lines" -ne 1 ]; then
    problem="$lines lines on stderr, expected 1"
  elif [[ "$line" != "Vardel: cannot open a display: "* ]]; then
    problem="unexpected line"
  elif [[ "$line" != *"$reason"* ]]; then
    problem="the reason does not name: $reason"
  elif [[ "$line" != *" — $todo"* ]]; then
    problem="the line does not say what to do: $todo"
  fi
  if [ -n "$problem" ]; then
    echo "FAIL ($name): $problem"
    sed 's/^/  stderr: /' "$err"
    failures=$((failures + 1))
  else
    echo "ok   ($name): $line"
  fi
  rm -f "$err"
done
exit $((failures > 0))
