#!/usr/bin/env bash
# The engine without the x87, checked against the x87 bit for bit:
#  1. the Qt-free tests built on the portable 80-bit type on x86-64 (build-portable/);
#  2. the operations' differential: random operations, weighted toward the hard cases,
#     through the x87 and through the portable type, every bit and fault compared;
#  3. whole estimates: the same random inputs through both builds, report lines and fault
#     compared;
#  4. a real processor without one: the Qt-free tests cross-built for 64-bit ARM Linux
#     (build-arm64/) and run under qemu, and whole estimates compared with the x87 again.
#
#   scripts/test-portable.sh [operations [estimates [arm-estimates]]]
#   (defaults 100000000, 1000000 and 100000; a seed of its own each run, printed)
set -euo pipefail
cd "$(dirname "$0")/.."
operations=${1:-100000000}
estimates=${2:-1000000}
arm_estimates=${3:-100000}
seed=${BLOCKCALC_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}

./scripts/install-deps.sh portable
./scripts/install-deps.sh

# The x87 side: the build test.sh makes (only the two programs are needed here).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKCALC_WERROR=ON >/dev/null
cmake --build build --target float80_differential_runner estimate_digest

# 1. The portable type on x86-64.
cmake -S . -B build-portable -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKCALC_WERROR=ON \
  -DBLOCKCALC_GUI=OFF -DBLOCKCALC_BENCHMARKS=OFF -DBLOCKCALC_PORTABLE_EXT=ON >/dev/null
cmake --build build-portable
(cd build-portable && ctest --output-on-failure -j "$(nproc)")

# 2. Operations, a share on every core, each with a seed of its own.
jobs=$(nproc)
pids=()
for ((i = 0; i < jobs; i++)); do
  count=$((operations / jobs + (i < operations % jobs ? 1 : 0)))
  ./build/tests/float80_differential --count "$count" --seed $((seed + i)) \
    >"build/float80_differential.$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for ((i = 0; i < jobs; i++)); do
  wait "${pids[$i]}" || failed=1
  cat "build/float80_differential.$i.log"
done
[ "$failed" -eq 0 ] || { echo "test-portable: the x87 and the portable type differ" >&2; exit 1; }

# 3. Whole estimates.
tests/compare_backends.sh build/tests/estimate_digest build-portable/tests/estimate_digest \
  "$seed" "$estimates"

# 4. 64-bit ARM under qemu.
cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKCALC_WERROR=ON \
  -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
  -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ -DCMAKE_EXE_LINKER_FLAGS=-static \
  -DCMAKE_CROSSCOMPILING_EMULATOR=qemu-aarch64 -DBLOCKCALC_GTEST_SOURCE=/usr/src/googletest \
  -DBLOCKCALC_GUI=OFF -DBLOCKCALC_BENCHMARKS=OFF >/dev/null
cmake --build build-arm64
(cd build-arm64 && ctest --output-on-failure -j "$(nproc)")
tests/compare_backends.sh build/tests/estimate_digest "qemu-aarch64 build-arm64/tests/estimate_digest" \
  "$seed" "$arm_estimates"
