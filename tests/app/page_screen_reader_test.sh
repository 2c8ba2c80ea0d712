#!/usr/bin/env bash
# Listens to the web page with a real screen reader, in Chromium or in Firefox, as
# screen_reader_test.sh listens to the window: Orca in a session of its own (orca_session.sh),
# its speech written to a log, the page served on 127.0.0.1 and driven by keys alone through
# XTEST, as a blind player plays it. The log must hold a refused SET's box (its title and text),
# the board's summary as Tab reaches it, each cursor move short (its thread and piece), each cut
# before any whole-board text with whose turn it is once, the computer's last cut and who won by
# the time the end box is open, no earlier news after a box closes, and the rules box's text as it
# opens.
# Usage: page_screen_reader_test.sh chromium|firefox SITE-DIR ORCA-SETTINGS-FILE
# Needs DISPLAY (run it under xvfb-run; exit code 77 without one); keeps its logs in
# $VARDEL_SCREEN_READER_LOGS when that is set.
set -u
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/orca_session.sh"
browser=$1
site=$2
settings=$3
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no X server"; exit 77; }
case "$browser" in
  chromium) browser_program=chromium ;;
  firefox) browser_program=firefox-esr ;;
  *) echo "FAIL: unknown browser $browser"; exit 2 ;;
esac
for tool in orca speech-dispatcher openbox xdotool dbus-daemon "$browser_program"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh)"; exit 1; }
done
[ -f "$site/index.html" ] && [ -f "$site/vardel.wasm" ] ||
  { echo "FAIL: no page in $site (build it: cmake --workflow --preset wasm)"; exit 1; }

start_orca_session "$settings"

# The page, from a server on this machine only, on a free port.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$logs/server.log" 2>&1 &
pids+=($!)
wait_for 10 python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" ||
  { echo "FAIL: the page's server did not start"; exit 1; }
url=http://127.0.0.1:$port/

if [ "$browser" = chromium ]; then
  args=(--user-data-dir="$work/profile" --no-first-run --no-default-browser-check --test-type
        --force-renderer-accessibility --password-store=basic --disable-features=Translate
        --window-size=1200,700 --window-position=0,0 "$url")
  [ "$(id -u)" -eq 0 ] && args=(--no-sandbox "${args[@]}")
  chromium "${args[@]}" >"$logs/browser.log" 2>&1 &
else
  mkdir -p "$work/profile"
  cat >"$work/profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("app.update.enabled", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("browser.translations.automaticallyPopup", false);
PREFS
  GNOME_ACCESSIBILITY=1 firefox-esr --no-remote --profile "$work/profile" --width 1200 --height 700 \
    "$url" >"$logs/browser.log" 2>&1 &
fi
pids+=($!)
window=""
wait_for 60 find_window || { echo "FAIL: the page's window did not appear"; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1
# Orca reads the page through once it has loaded, to its last object, the language switch's link
# "English"; a key before that ends the reading with Orca's view of the page still half made (on
# a busy machine the reading pauses for more than a second on the way).
wait_for 60 grep -qF "Vardel" "$speech"
wait_for 60 grep -qx "English" "$speech" || { echo "FAIL: Orca did not read the page to its end"; cat "$speech"; exit 1; }
sleep 1
settle
echo "### start" >>"$speech"

# Types a text into the focused box (its text selected as Tab reaches it).
type_step() {
  local name=$1 text=$2
  echo "### $name" >>"$speech"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 50 "$text"
  sleep 0.3
  settle
}

# A refused SET: its box says its title and its text, and closing it says nothing of earlier news.
step tab-to-play Tab
step tab-to-mode Tab
step tab-to-set Tab
step tab-to-count Tab
type_step count-9 9
step back-to-set shift+Tab
step refused-set space
step close-refused Escape
# The board set up: five threads, the mode "先手" (you first), PLAY.
step tab-to-count-again Tab
type_step count-5 5
step back-to-set-again shift+Tab
step set space
# Orca is in browse mode after a button: its focus mode (Insert+A) gives the arrows to the
# mode buttons.
step to-mode shift+Tab
step mode-focus-mode Insert+a
step up-to-second Up
step up-to-first Up
step to-play shift+Tab
step play space
# To the board: Tab through the mode, SET and the eight boxes.
for ((k = 1; k <= 10; k++)); do step "tab-$k" Tab; done
step tab-to-board Tab
step right Right
step home Home
step home-again Home
step down Down
step cut Return
# One thread of 2.5: the cut that wins, then the computer first, whose first cut wins.
step board-to-count shift+Tab
for ((k = 1; k <= 7; k++)); do xdotool key --clearmodifiers shift+Tab; sleep 0.2; done
settle
echo "### at-count" >>"$speech"
type_step count-1 1
xdotool key --clearmodifiers Tab
type_step length-2.5 2.5
for ((k = 1; k <= 2; k++)); do xdotool key --clearmodifiers shift+Tab; sleep 0.2; done
step set-one space
step mode-one shift+Tab
step play-one shift+Tab
step play-one-press space
for ((k = 1; k <= 10; k++)); do xdotool key --clearmodifiers Tab; sleep 0.2; done
settle
step tab-to-board-one Tab
step winning-cut Return
step close-win Return
# Orca may be in browse mode after the box, as it said: its focus mode (Insert+A) gives the
# board's keys to the board.
if [ "$(grep -E '^(Browse|Focus) mode$' "$speech" | tail -1)" = "Browse mode" ]; then
  step focus-mode Insert+a
fi
step after-focus-mode Right
# How to play, after the form: its control, then the box with its title and text; Escape closes
# it and the focus is back on its control.
step to-rules Tab
step open-rules Return
step close-rules Escape
echo "### end" >>"$speech"

# (Orca reads the full-width "１～７" as "1~7".)
# What Orca read of the page as it loaded: the controls, never the texts that only describe them.
heard_at_load=$(sed -n '1,/^### start$/p' "$speech" | tr '\n' ' ' | tr -s ' ')
for text in "You move first against the computer" "The computer moves first" "Two people take turns"; do
  if grep -qF "$text" <<<"$heard_at_load"; then
    fail "load: the helper text \"$text\" was read as the page's text"
  else
    echo "ok: load: not \"$text\""
  fi
done
expect refused-set "Vardel" "糸の個数は" "OK push button"
expect_not close-refused "The game is over" "threads." "turn."
expect set "5 threads. Press PLAY to start."
expect tab-to-mode "両方" "radio button"
# Moving among the panel's controls does not leave the panel.
for name in tab-to-mode tab-to-set to-mode up-to-second up-to-first to-play; do
  expect_not "$name" "leaving panel"
done
expect up-to-first "先手"
expect play "5 threads. Your turn."
expect tab-to-board "Your turn." "Thread 1, piece 1 of 1, at"
expect right "Thread 1, piece 1 of 1, at"
expect_words right 20
expect home-again "Already at the first place of thread 1."
expect down "Thread 2, piece"
expect_words down 20
expect cut "You cut thread 2" "Computer cut thread" "Your turn."
expect_count cut "Your turn" 1
expect_order cut "You cut thread 2" "piece of"
expect_order cut "You cut thread 2" "pieces,"
expect winning-cut "You cut thread 1 at" "win!!"
expect_order winning-cut "You cut thread 1 at" "win!!"
expect_count winning-cut "You cut thread 1 at" 1
expect close-win "The game is over" "Thread 1, nothing to cut."
expect after-focus-mode "Nothing to cut on thread 1."
expect open-rules "糸を切るゲーム" "最後に切った人の勝ち"
# (Orca in Firefox says the box's role and its text, not its title.)
[ "$browser" = chromium ] && expect open-rules "遊び方"
expect close-rules "遊び方"
check_orca_errors

echo "--- speech log ($speech)"
cat "$speech"
[ "$failures" -eq 0 ] || { echo "FAIL: $failures checks failed"; exit 1; }
echo "PASS"
