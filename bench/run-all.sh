#!/usr/bin/env bash
# Every performance figure in one table: the engine, start-up and peak memory beside an empty
# Qt window in the same run, a click on "Расчитать" to the report painted, and a click on
# "Печать" to the job accepted by a private print spooler.
# Usage: bench/run-all.sh [runs] (default 20). Builds ./build first. Needs xvfb and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build >/dev/null
# The engine and the comparison on the portable 80-bit type, as on a processor without an x87
# (a build of its own: scripts/test-portable.sh's build-portable has no window).
cmake -S . -B build-bench-portable -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBLOCKCALC_TESTS=OFF -DBLOCKCALC_PORTABLE_EXT=ON >/dev/null
cmake --build build-bench-portable --target estimate_bench comparison_bench >/dev/null

. scripts/xvfb.sh
start_xvfb
trap 'kill "$xvfb" 2>/dev/null || true' EXIT

# Launches $1 and prints "microseconds-to-mapped peak-resident-kB" once a visible window
# titled $2 exists; the peak is read from the kernel before the process is stopped.
# Hammered by the polling, Xvfb now and then refuses a new client, which then cannot start at
# all: that launch is not measured but made again, three times at most, so that a program
# which cannot start fails the run instead of being launched for ever.
launch() {
  local attempt start end pid peak
  for attempt in 1 2 3; do
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
      if ! kill -0 "$pid" 2>/dev/null || (($(date +%s%N) - start > 10000000000)); then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=
        break
      fi
      sleep 0.002
    done
    [ -z "$pid" ] || break
  done
  if [ -z "$pid" ]; then
    echo "$1 showed no window titled \"$2\" in $attempt launches" >&2
    return 1
  fi
  end=$(date +%s%N)
  sleep 0.3  # let the first paint finish before reading the peak
  peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(((end - start) / 1000)) $peak"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

launch ./build/blockcalc 'Калькулятор' >/dev/null  # warm the caches once
app_t=() app_m=() empty_t=() empty_m=()
for i in $(seq "$runs"); do
  # Alternate which goes first, so neither always meets the warmer caches.
  for which in $([ $((i % 2)) -eq 1 ] && echo "empty app" || echo "app empty"); do
    if [ "$which" = empty ]; then
      read -r t m < <(launch ./build/bench/empty_window 'Пустое окно')
      empty_t+=("$t") empty_m+=("$m")
    else
      read -r t m < <(launch ./build/blockcalc 'Калькулятор')
      app_t+=("$t") app_m+=("$m")
    fi
  done
done
et=$(printf '%s\n' "${empty_t[@]}" | median)
at=$(printf '%s\n' "${app_t[@]}" | median)
em=$(printf '%s\n' "${empty_m[@]}" | median)
am=$(printf '%s\n' "${app_m[@]}" | median)

whole_estimate() {
  "$1" --benchmark_filter=BM_WholeEstimate --benchmark_repetitions=10 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median/ {printf "%.1f", $3 / 1000}'
}
engine=$(whole_estimate ./build/bench/estimate_bench)
portable=$(whole_estimate ./build-bench-portable/bench/estimate_bench)
recompute() {
  "$1" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null | awk -F, '/_median/ {printf "%.1f", $3 / 1000}'
}
comparison=$(recompute ./build/bench/comparison_bench)
order=$("./build/bench/order_bench" --benchmark_filter='BM_Sheet/prices:1' --benchmark_repetitions=10 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median/ {printf "%.1f", $3 / 1000}')
portable_comparison=$(recompute ./build-bench-portable/bench/comparison_bench)
paint=$(./build/bench/calculate_paint_bench 2>/dev/null | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p')
print=$(./build/bench/print_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | awk -F, '/_median/ {printf "%.1f", $3; exit}')

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
cat <<TABLE
| measure | calculator | empty Qt window | ratio | goal |
|---|---|---|---|---|
| start-up to window mapped (median of $runs) | $(awk -v v="$at" 'BEGIN{printf "%.1f", v/1000}') ms | $(awk -v v="$et" 'BEGIN{printf "%.1f", v/1000}') ms | $(ratio "$at" "$et") | ≤ 1.3 |
| peak resident memory (median of $runs) | $((am / 1024)) MiB | $((em / 1024)) MiB | $(ratio "$am" "$em") | ≤ 1.3 |
| one estimate with its report lines (median) | ${engine} µs | | | < 20 µs |
| the same on the portable 80-bit type, against the x87 (median) | ${portable} µs | | $(ratio "$portable" "$engine") | ≤ 5 |
| "Сравнение блоков": one full recompute of the table (median) | ${comparison} µs | | | < 1 ms |
| the same on the portable 80-bit type (median) | ${portable_comparison} µs | | | < 1 ms |
| "Что купить": the typical house's sheet from its report (median) | ${order} µs | | | < 1 ms |
| click on "Расчитать" to report painted (median) | ${paint} ms | | | < 16 ms |
| "Печать": the report sent until the spooler accepted the job (median) | ${print:-n/a} ms | | | < 1 s |
TABLE
