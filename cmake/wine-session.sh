#!/usr/bin/env bash
# One wine server for a whole ctest run of the Windows build (the fixture `wine` of
# cmake/Testing.cmake; WINEPREFIX comes from the test's environment).
#
#   wine-session.sh start LOADER   makes the prefix on first use (wineboot, 6 to 11 s), starts a
#                                  wine server that stays until stopped, and the prefix's
#                                  services, so that the tests' programs share them
#   wine-session.sh stop LOADER    ends the server and whatever it still runs
#
# LOADER is Debian's wine64 loader (/usr/lib/wine/wine64); its server lies beside it. Without one
# persistent server, tests run side by side sometimes die with "wine client error:0: recvmsg:
# Connection reset by peer" as the server of one exits under another. Everything wine starts
# here has its standard streams on /dev/null: the services outlive this script, and would
# otherwise hold ctest's pipes open.
set -euo pipefail
step=$1
loader=$2
server=$(dirname "$loader")/wineserver64
[ -x "$server" ] || server=$(dirname "$loader")/wineserver
: "${WINEPREFIX:?the test sets WINEPREFIX}"

case $step in
  start)
    mkdir -p "$WINEPREFIX"
    "$server" -k </dev/null >/dev/null 2>&1 || true  # a server left from an interrupted run
    "$server" -p </dev/null >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$loader" wineboot --init </dev/null >/dev/null 2>&1
    fi
    "$loader" cmd.exe /c "exit 0" </dev/null >/dev/null 2>&1
    echo "wine server up for $WINEPREFIX"
    ;;
  stop)
    "$server" -k </dev/null >/dev/null 2>&1 || true
    "$server" -w </dev/null >/dev/null 2>&1 || true
    echo "wine server stopped"
    ;;
  *)
    echo "usage: $0 start|stop LOADER" >&2
    exit 2
    ;;
esac
