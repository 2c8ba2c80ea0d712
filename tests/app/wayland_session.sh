#!/usr/bin/env bash
# Runs a command inside a Wayland compositor of its own: sway on its headless backend (no screen,
# no input devices; pixman renders), in a private runtime folder, with one 1280 x 1024 output
# HEADLESS-1 at scale 1. The command gets WAYLAND_DISPLAY (the socket's full path), SWAYSOCK and
# a runtime folder of its own; its exit code is the script's. Sway refuses to run as root: as
# root, sway runs as the user nobody (its folder is given to it), and the command still runs as
# root.
# Usage: wayland_session.sh COMMAND [ARG...]
set -u
for tool in sway swaymsg; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vardel-wayland.XXXXXX")
client_runtime=$(mktemp -d "${TMPDIR:-/tmp}/vardel-wayland-client.XXXXXX")
chmod 700 "$runtime" "$client_runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# No borders and no title bar: the window's rectangle is its client area.
cat >"$runtime/config" <<'CONF'
output HEADLESS-1 resolution 1280x1024 position 0 0 scale 1
default_border none
default_floating_border none
focus_follows_mouse no
CONF
chmod 644 "$runtime/config"
sway_pid=""
cleanup() {
  [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null && wait "$sway_pid" 2>/dev/null
  rm -rf "$runtime" "$client_runtime"
}
trap cleanup EXIT
"${as_user[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway --config "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!
# sway names its socket (wayland-N, in its own folder) and its IPC socket; wait for both.
for ((t = 0; t < 80; t++)); do
  ipc=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -1)
  display=$(cd "$runtime" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -1)
  [ -n "$ipc" ] && [ -n "$display" ] && SWAYSOCK=$ipc swaymsg -t get_version >/dev/null 2>&1 && break
  kill -0 "$sway_pid" 2>/dev/null || break
  sleep 0.25
done
if [ -z "${ipc:-}" ] || [ -z "${display:-}" ]; then
  echo "FAIL: sway did not start"
  sed 's/^/  sway: /' "$runtime/sway.log"
  exit 1
fi
export XDG_RUNTIME_DIR=$client_runtime WAYLAND_DISPLAY=$runtime/$display SWAYSOCK=$ipc
"$@"
status=$?
[ "$status" -eq 0 ] || sed 's/^/  sway: /' "$runtime/sway.log" | grep -v '^  sway: .*\[DEBUG\]' | tail -20
exit "$status"
