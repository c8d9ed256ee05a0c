#!/usr/bin/env bash
# Start-up of the calculator beside an empty Qt window, alternated in one run under one Xvfb:
# from the launch to the window being mapped, found by polling xdotool every few ms.
# Usage: bench/startup.sh [runs] (default 20). Needs a build in ./build, xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}

display=:$((190 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Prints milliseconds from the launch of $1 to a visible window titled $2.
time_to_window() {
  local start end pid
  start=$(date +%s%N)
  "$1" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.1f", m/1000}'; }

app=() empty=()
time_to_window ./build/app/blockcalc 'Калькулятор' >/dev/null  # warm the caches once
for i in $(seq "$runs"); do
  # Alternate which goes first, so neither always meets the warmer caches.
  if ((i % 2)); then
    empty+=("$(time_to_window ./build/bench/empty_window 'Пустое окно')")
    app+=("$(time_to_window ./build/app/blockcalc 'Калькулятор')")
  else
    app+=("$(time_to_window ./build/app/blockcalc 'Калькулятор')")
    empty+=("$(time_to_window ./build/bench/empty_window 'Пустое окно')")
  fi
done
e=$(printf '%s\n' "${empty[@]}" | median)
a=$(printf '%s\n' "${app[@]}" | median)
echo "start-up to window mapped, median of $runs: empty Qt window $e ms, calculator $a ms, ratio $(awk -v a="$a" -v e="$e" 'BEGIN{printf "%.2f", a/e}')"
