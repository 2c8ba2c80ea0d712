#!/usr/bin/env bash
# The program's options: --help and --version answer without a display and exit 0; an unknown
# language, an unknown option and an argument are refused on stderr with exit status 1, before
# any window opens. Usage: command_line_test.sh path/to/Vardel
set -u
program=$1
failed=0
# expect STATUS PATTERN ARGS...: runs the program with ARGS and checks its status and that its
# output (stdout and stderr) matches the extended regular expression PATTERN.
expect() {
  local status=$1 pattern=$2
  shift 2
  local out code
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 20 "$program" "$@" 2>&1)
  code=$?
  if [ "$code" -ne "$status" ] || ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAIL: Vardel $* -> status $code (wanted $status), output:"
    echo "$out"
    failed=1
  else
    echo "ok: Vardel $*"
  fi
}
expect 0 '^Vardel 1\.0$' --version
expect 0 '^Vardel 1\.0$' -v
expect 0 '^Usage: Vardel \[options\]' --help
expect 0 '--language <code> +Show every text in this language: ja, en' -h
expect 1 "there are no texts in the language 'xx'; languages: ja, en" --language xx
expect 1 "Missing value after '--language'" --language
expect 1 "Unknown option 'bogus'" --bogus
expect 1 'no arguments are taken' file.txt
exit $failed
