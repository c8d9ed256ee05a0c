#!/usr/bin/env bash
# Start-up of the Windows program under Wine beside an empty Qt window built the same way
# (static Qt, MinGW-w64), alternated on one Xvfb, and the size of the executables as shipped.
# Usage: bench/run-windows.sh [runs] (default 20). Needs the build of scripts/test-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=build-windows
app=$build/blockcalc.exe
empty=$build/bench/empty_window.exe
[ -f "$app" ] && [ -f "$empty" ] || { echo "run scripts/test-windows.sh first" >&2; exit 1; }

export WINEPREFIX=$PWD/$build/wine WINEDEBUG=-all
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
. scripts/xvfb.sh
start_xvfb
# One Wine server for all the launches, as on a desktop where Wine already runs.
"$wineserver" -p 2>/dev/null || true  # does nothing where one runs already
trap '"$wineserver" -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT

# Launches the program $1 and prints the microseconds until a visible window titled $2 exists.
launch() {
  local start end pid
  start=$(date +%s%N)
  "$wine" "$1" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null || (($(date +%s%N) - start > 60000000000)); then
      echo "$1 showed no window titled \"$2\"" >&2
      return 1
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  sleep 0.2  # let Wine tidy up after the process
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

launch "$app" 'Калькулятор' >/dev/null  # warm the caches once
launch "$empty" 'Пустое окно' >/dev/null
app_t=() empty_t=()
for i in $(seq "$runs"); do
  for which in $([ $((i % 2)) -eq 1 ] && echo "empty app" || echo "app empty"); do
    if [ "$which" = empty ]; then
      empty_t+=("$(launch "$empty" 'Пустое окно')")
    else
      app_t+=("$(launch "$app" 'Калькулятор')")
    fi
  done
done
et=$(printf '%s\n' "${empty_t[@]}" | median)
at=$(printf '%s\n' "${app_t[@]}" | median)

# Sizes as shipped: stripped, as the .zip and the installer hold them.
stripped() {
  local copy
  copy=$(mktemp)
  x86_64-w64-mingw32-strip -o "$copy" "$1"
  stat -c %s "$copy"
  rm -f "$copy"
}
mib() { awk -v v="$1" 'BEGIN {printf "%.1f MiB", v / 1048576}'; }
ms() { awk -v v="$1" 'BEGIN {printf "%.1f ms", v / 1000}'; }
cat <<TABLE
| measure (Windows, under Wine) | calculator | empty Qt window | ratio | goal |
|---|---|---|---|---|
| start-up to window mapped (median of $runs) | $(ms "$at") | $(ms "$et") | $(awk -v a="$at" -v b="$et" 'BEGIN {printf "%.2f", a / b}') | ≤ 1.3 |
| executable, stripped | $(mib "$(stripped "$app")") | $(mib "$(stripped "$empty")") | | |
TABLE
