#!/usr/bin/env bash
# Listens to the program with a real screen reader. Orca runs in a session of its own
# (orca_session.sh: its own HOME, session bus and accessibility bus, under a name that no other
# Orca's start kills), speaks through speech-dispatcher, whose output module writes every
# utterance to a log instead of a sound card, and the program is driven with xdotool under
# openbox: Tab through the panel, then a game played with the keys on the board, then F1 for how
# to play. The speech log must hold each control's name and role, the cursor's place after an
# arrow, one announcement of each cut, the computer's included, and the rules box's title and
# text; Orca's debug log must not say it failed to speak.
# Usage: screen_reader_test.sh PATH-TO-Vardel ORCA-SETTINGS-FILE
# Needs DISPLAY (run it under xvfb-run; exit code 77 without one); keeps its logs in
# $VARDEL_SCREEN_READER_LOGS when that is set.
set -u
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/orca_session.sh"
program=$1
settings=$2
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no X server"; exit 77; }
for tool in orca speech-dispatcher openbox xdotool dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done

start_orca_session "$settings"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >"$logs/program.log" 2>&1 &
pids+=($!)
window=""
wait_for 30 find_window || { echo "FAIL: the window did not appear"; exit 1; }

# The window opens with the focus on PLAY: Orca says so (given up to 20 s, as its start is slow).
xdotool windowactivate --sync "$window" >/dev/null 2>&1
wait_for 20 grep -qF "PLAY push button" "$speech"
settle
echo "### start" >>"$speech"  # what was said as the window opened comes before this mark
step tab-to-mode Tab
step up-to-second Up
step up-to-first Up
step tab-to-set Tab
step set space
step tab-to-count Tab
for e in 1 2 3 4 5 6 7; do step "tab-to-length-$e" Tab; done
step tab-to-board Tab
step tab-to-play Tab
step play space
step back-to-board shift+Tab
step right Right
step cut-1 Return
step down Down
step cut-2 Return
# How to play, from the board: F1 opens it, its title and its text are read; Escape closes it.
step rules F1
step close-rules Escape
echo "### end" >>"$speech"

# The controls: their names and roles, each as the focus reaches it.
heard_at_start=$(sed -n '1,/^### start$/p' "$speech" | tr '\n' ' ' | tr -s ' ')
if grep -qF "PLAY push button" <<<"$heard_at_start"; then
  echo "ok: start: \"PLAY push button\""
else
  echo "FAIL: start: \"PLAY push button\" not spoken; heard: $heard_at_start"
  failures=$((failures + 1))
fi
expect tab-to-mode "両方." "radio button"
expect up-to-second "後手." "radio button"
expect up-to-first "先手." "radio button"
expect tab-to-set "SET push button"
expect set "5 threads. Press PLAY to start."
expect tab-to-count "Number of threads text"
lengths=(7.5 4.5 6.5 11.5 13.5 9.5 5.5)
for e in 1 2 3 4 5 6 7; do
  expect "tab-to-length-$e" "Length of thread $e text"
  # Each box's value once, whole; nothing of the box left behind.
  expect_count "tab-to-length-$e" "${lengths[e - 1]%.*}." 1
  expect_not "tab-to-length-$e" "unselected"
done
expect_count tab-to-count "5" 1
expect tab-to-board "Board canvas."
expect tab-to-play "PLAY push button"
expect play "5 threads. Your turn."
# The board while playing: the cursor's place, and each cut with the computer's reply, once.
expect right "Thread 1, piece 1 of 1, at 1.07."
# After a cut, where the cursor now is.
expect cut-1 "Your turn. Thread 1, piece"
for cut in cut-1 cut-2; do
  expect "$cut" "You cut thread" "Computer cut thread" "Your turn."
  spoken=$(said "$cut" | grep -o "You cut thread" | wc -l)
  [ "$spoken" -eq 1 ] || { echo "FAIL: $cut: the cut was spoken $spoken times"; failures=$((failures + 1)); }
done
expect rules "遊び方" "糸を切るゲーム"
expect close-rules "Board"
check_orca_errors

echo "--- speech log ($speech)"
cat "$speech"
[ "$failures" -eq 0 ] || { echo "FAIL: $failures checks failed"; exit 1; }
echo "PASS"
