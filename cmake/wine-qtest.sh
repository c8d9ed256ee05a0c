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
status=0
/bin/sh "$(dirname "$0")/wine-run.sh" "$wine" "$wineserver" "$program" "$@" -o "Z:$log,txt" ||
  status=$?
cat "$log"
exit "$status"
