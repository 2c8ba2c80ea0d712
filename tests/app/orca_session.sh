# orca_session.sh — sourced by the tests that listen with a real screen reader: a private session
# (its own HOME and XDG folders, its own session bus, on which the accessibility bus is started on
# demand), speech-dispatcher writing every utterance to a log instead of a sound card, openbox,
# and Orca started under a name of its own, so that it neither kills nor is killed by any other
# Orca of the same user (`orca --replace` kills every process named "orca"; a plain `orca` refuses
# to start beside one). Then the steps: a mark in the log, the keys through XTEST, what was said.
# Needs x_session.sh sourced.

# The test's own folder (`work`), its logs (`logs`: $VARDEL_SCREEN_READER_LOGS when that is set)
# and the processes it started (`pids`), ended in reverse order when the test ends.
work=$(mktemp -d)
logs=${VARDEL_SCREEN_READER_LOGS:-$work/logs}
mkdir -p "$logs"
pids=()
cleanup() {
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do kill "${pids[k]}" 2>/dev/null; done
  for ((t = 0; t < 20; t++)); do  # Orca takes a moment to go
    local alive=0 pid
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.25
  done
  rm -rf "$work"  # the logs too, unless kept elsewhere
}
trap cleanup EXIT

# Orca's own launcher, run by the interpreter its first line names, under another process name and
# without its look for other Orcas.
orca_renamed() {
  local interpreter
  interpreter=$(head -1 /usr/bin/orca | sed 's/^#! *//')
  exec $interpreter - "$@" <<'PY'
import ctypes, sys
source = open("/usr/bin/orca", encoding="utf-8").read()
launcher = {"__name__": "orca_launcher", "__file__": "/usr/bin/orca"}
exec(compile(source, "/usr/bin/orca", "exec"), launcher)
def set_name(_):
    ctypes.CDLL(None).prctl(15, b"vardel-orca", 0, 0, 0)  # PR_SET_NAME
launcher["setProcessName"] = set_name
launcher["otherOrcas"] = lambda: []
sys.argv[0] = "vardel-orca"
sys.exit(launcher["main"]())
PY
}

# Starts the session, openbox and Orca (its settings file in $1); speech goes to $speech.
start_orca_session() {
  local settings=$1
  export HOME=$work/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
  export XDG_RUNTIME_DIR=$work/run
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME" \
           "$logs/speechd"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  speech=$logs/speech.log
  debug=$logs/orca-debug.log
  : >"$speech"
  cp "$settings" "$XDG_DATA_HOME/orca/user-settings.conf"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
LogDir "$logs/speechd"
LogLevel 3
AddModule "filelog" "sd_generic" "filelog.conf"
DefaultModule filelog
DefaultLanguage "en"
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/filelog.conf" <<CONF
GenericExecuteSynth "echo '\$DATA' >> $speech"
GenericLanguage "en" "en-us" "utf-8"
GenericLanguage "ja" "ja" "utf-8"
AddVoice "en" "MALE1" "en-us"
AddVoice "ja" "MALE1" "ja"
CONF

  # A session bus of our own: the accessibility bus is started on it on demand.
  local address pid
  read -r address pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -s -d ' ')
  [ -n "${pid:-}" ] || { echo "FAIL: no session bus"; exit 1; }
  pids+=("$pid")
  export DBUS_SESSION_BUS_ADDRESS=$address
  unset AT_SPI_BUS_ADDRESS

  openbox >"$logs/openbox.log" 2>&1 &
  pids+=($!)

  orca_renamed --debug-file="$debug" >"$logs/orca.log" 2>&1 &
  pids+=($!)
  wait_for 60 grep -q "Screen reader on." "$speech" "$debug" 2>/dev/null ||
    { echo "FAIL: Orca did not start (see $logs)"; exit 1; }
}

# Waits until Orca has said nothing for a second (at most 10 s): a loaded machine slows it down.
settle() {
  local quiet=0 size last=-1
  for ((t = 0; t < 40 && quiet < 4; t++)); do
    sleep 0.25
    size=$(stat -c %s "$speech")
    if [ "$size" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$size
  done
}

# Each step: a mark in the speech log, the keys, and what Orca says to them.
step() {
  local name=$1
  shift
  echo "### $name" >>"$speech"
  xdotool key --clearmodifiers "$@"
  sleep 0.5
  settle
}

# What Orca said between a step's mark and the next one, on one line.
said() {
  awk -v mark="### $1" '$0 == mark { on = 1; next } /^### / { on = 0 } on' "$speech" |
    tr '\n' ' ' | tr -s ' '
}
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
expect() {  # expect STEP TEXT...: the step's speech holds each text
  local name=$1 text
  shift
  for text in "$@"; do
    if said "$name" | grep -qF -- "$text"; then
      echo "ok: $name: \"$text\""
    else
      fail "$name: \"$text\" not spoken; heard: $(said "$name")"
    fi
  done
}
expect_not() {  # expect_not STEP TEXT...: the step's speech holds none of the texts
  local name=$1 text
  shift
  for text in "$@"; do
    if said "$name" | grep -qF -- "$text"; then
      fail "$name: \"$text\" spoken; heard: $(said "$name")"
    else
      echo "ok: $name: not \"$text\""
    fi
  done
}
# expect_order STEP FIRST SECOND: FIRST is spoken in the step, and before any SECOND.
expect_order() {
  local text
  text=$(said "$1")
  case "$text" in
    *"$2"*) ;;
    *) fail "$1: \"$2\" not spoken; heard: $text"; return ;;
  esac
  local before=${text%%"$3"*}
  if [ "$before" = "$text" ] || grep -qF -- "$2" <<<"$before"; then
    echo "ok: $1: \"$2\" before \"$3\""
  else
    fail "$1: \"$3\" spoken before \"$2\"; heard: $text"
  fi
}
# expect_count STEP TEXT N: TEXT is spoken exactly N times in the step.
expect_count() {
  local n
  n=$(said "$1" | grep -oF -- "$2" | wc -l)
  if [ "$n" -eq "$3" ]; then echo "ok: $1: \"$2\" $3 times"; else fail "$1: \"$2\" spoken $n times, not $3; heard: $(said "$1")"; fi
}
# expect_words STEP N: the step's speech is at most N words.
expect_words() {
  local n
  n=$(said "$1" | wc -w)
  if [ "$n" -le "$2" ]; then echo "ok: $1: $n words"; else fail "$1: $n words, more than $2; heard: $(said "$1")"; fi
}

# Nothing that Orca failed to speak (braille is off: no error from a missing braille display).
check_orca_errors() {
  if grep -nE "bad content sent to speak|Traceback|IndexError|ERROR: .*[Ss]peak" "$debug" >"$logs/orca-errors.txt"; then
    fail "Orca's debug log has errors:"
    head -5 "$logs/orca-errors.txt"
  fi
}
