# x_session.sh — sourced by the tests that drive the real window under a window manager: waiting
# for a condition, and finding the window.

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for ((t = 0; t < seconds * 4; t++)); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}

# Sets `window` to the game's window, once it is shown.
find_window() {
  window=$(xdotool search --onlyvisible --name '^Vardel' 2>/dev/null | head -1)
  [ -n "$window" ]
}
