#!/usr/bin/env bash
# Installs what is missing, builds everything warning-free and runs every test: once as
# built for users (GCC), once more under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (Clang) in build-asan, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKCALC_WERROR=ON
cmake --build build
(cd build && ctest --output-on-failure -j "$(nproc)")

# Exported before the build as well: test discovery runs the test programs.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cmake -S . -B build-asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBLOCKCALC_WERROR=ON -DBLOCKCALC_SANITIZE=address,undefined -DBLOCKCALC_BENCHMARKS=OFF
cmake --build build-asan
(cd build-asan && ctest --output-on-failure -j "$(nproc)")
