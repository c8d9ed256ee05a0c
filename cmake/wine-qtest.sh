#!/bin/sh
# Runs one QTest program under Wine for ctest:
#   wine-qtest.sh WINE WINESERVER PROGRAM [ARGUMENTS...]
# A Windows QTest program without a console writes its log with OutputDebugString, which
# nobody reads; so the log goes to a file, passed on to ctest afterwards.
set -u
wine=$1
wineserver=$2
program=$3
shift 3
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Wine's X11 driver takes a window with a title bar for one a window manager manages, and
# waits up to 2 s for the manager to confirm each time it hides one. The tests' displays have
# no window manager, so every window a test closed cost 2 s, most of the tests' time under
# Wine. A test program's windows are left to Wine alone ("Managed" off for this program only);
# Windows itself waits on nobody either. The real blockcalc.exe and its installer, whose windows
# the checks in tests/windows photograph, keep Wine's default.
WINEDEBUG="${WINEDEBUG:--all}" "$wineserver" -p60 >/dev/null 2>&1 || true
WINEDEBUG="${WINEDEBUG:--all}" "$wine" reg add \
  "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$program")\\X11 Driver" /v Managed /d N /f \
  </dev/null >/dev/null 2>&1 || true

status=0
/bin/sh "$(dirname "$0")/wine-run.sh" "$wine" "$wineserver" "$program" "$@" -o "Z:$log,txt" ||
  status=$?
cat "$log"
exit "$status"
