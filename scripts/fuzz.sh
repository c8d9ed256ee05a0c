#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (Clang, with ASan and UBSan) and runs each for a
# bounded time on every core, starting from the seeds in fuzz/corpus. Prints how many inputs
# each target ran and the total, and fails on any finding; a finding's input is kept in
# build-fuzz/findings/<target>/ and its report in build-fuzz/logs/<target>/.
#
#   scripts/fuzz.sh [seconds-per-target]    (default 90; hours for a deep run: 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-90}
jobs=$(nproc)

./scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBLOCKCALC_WERROR=ON -DBLOCKCALC_SANITIZE=address,undefined -DBLOCKCALC_FUZZ=ON \
  -DBLOCKCALC_TESTS=OFF -DBLOCKCALC_BENCHMARKS=OFF -DBLOCKCALC_GUI=OFF
cmake --build build-fuzz

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:malloc_context_size=10
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The longest input that means something to each target.
declare -A max_len=([parse_decimal]=160 [format_number]=18 [calculation]=1024 [estimate_file]=4096
                   [estimate_link]=4100)

total=0
passed=0
failed=0
for target in parse_decimal format_number calculation estimate_file estimate_link; do
  work=$root/build-fuzz/work/$target  # new inputs; the seeds in the repository stay as they are
  findings=$root/build-fuzz/findings/$target
  logs=$root/build-fuzz/logs/$target
  rm -rf "$logs" "$findings"
  mkdir -p "$work" "$findings" "$logs"
  options=(-jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -timeout=10
           -max_len="${max_len[$target]}" -print_final_stats=1 -artifact_prefix="$findings/")
  [ -f "fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")

  status=0
  (cd "$logs" && "$root/build-fuzz/fuzz/${target}_fuzzer" "${options[@]}" \
    "$work" "$root/fuzz/corpus/$target" >"$logs/driver.log" 2>&1) || status=$?
  # Each job writes fuzz-<n>.log; a fuzzer that dies at start leaves none, only the driver's.
  job_logs=("$logs"/fuzz-*.log)
  [ -e "${job_logs[0]}" ] || job_logs=()
  runs=0
  if [ "${#job_logs[@]}" -gt 0 ]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: //p' "${job_logs[@]}" |
      awk '{ n += $1 } END { print n + 0 }')
  fi
  total=$((total + runs))
  if [ "$status" -eq 0 ] && [ "${#job_logs[@]}" -gt 0 ] && [ -z "$(ls -A "$findings")" ]; then
    passed=$((passed + 1))
    echo "$target: $runs inputs in ${seconds} s on $jobs cores, nothing found"
  elif [ "${#job_logs[@]}" -eq 0 ]; then
    failed=$((failed + 1))
    echo "$target: did not run (exit status $status, no job log); the driver's output:"
    tail -n 20 "$logs/driver.log" || true
  else
    failed=$((failed + 1))
    echo "$target: $runs inputs, FINDING (inputs in $findings, reports in $logs):"
    grep -h -B2 -A20 -E 'ERROR|runtime error|deadly signal' "${job_logs[@]}" | head -60 || true
  fi
done
echo "fuzzing: $total inputs in all"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
