#!/bin/sh
# Runs one Windows program under Wine for ctest and GoogleTest's discovery:
#   wine-run.sh WINE WINESERVER PROGRAM [ARGUMENTS...]
set -u
wine=$1
wineserver=$2
shift 2
export WINEDEBUG="${WINEDEBUG:--all}"

# The tests are hundreds of short runs: a Wine server that outlives each run by a minute saves
# seconds per run. It ends by itself a minute after the last one. (Does nothing when a server
# already runs for this prefix.)
"$wineserver" -p60 >/dev/null 2>&1 || true

# Wine's background processes start with the first program of a server, inherit its output
# and live as long as the server. Given the caller's pipes, they would keep them open, and the
# caller would wait for the server to end; so the program writes to files, passed on after.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
  status=0
  "$wine" "$@" </dev/null >"$out" 2>"$err" || status=$?
}
run "$@"
# Every test program writes something first thing, so failing without a word means Wine did
# not start it. That was seen once in some thousands of runs, cause unknown: one more try.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  run "$@"
fi
cat "$out"
cat "$err" >&2
exit "$status"
