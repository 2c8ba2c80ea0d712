#!/usr/bin/env bash
# Starts the program where no display can be opened and checks that it says so in one line on
# stderr and ends with exit code 1: no abort, no core dump, nothing that looks like success.
# Usage: start_without_display.sh PATH-TO-Vardel
set -u
program=$1
failures=0

# A display number with no server behind it.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# name | environment changes | what the reason must contain
cases=(
  "no DISPLAY, no platform|-u DISPLAY -u QT_QPA_PLATFORM|could not connect to display"
  "an unknown platform|-u DISPLAY QT_QPA_PLATFORM=bogus|\"bogus\""
  "a display with no server|-u QT_QPA_PLATFORM DISPLAY=:$free|could not connect to display :$free"
  "a framebuffer that is not there|-u DISPLAY QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0|no screens available"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name changes reason <<<"$entry"
  err=$(mktemp)
  # shellcheck disable=SC2086
  env -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE $changes "$program" </dev/null >/dev/null 2>"$err"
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
