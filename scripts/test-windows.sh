#!/usr/bin/env bash
# Installs what is missing, cross-builds everything that does not need Qt for 64-bit Windows
# with MinGW-w64, warning-free, and runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh windows

# The first start of Wine makes its prefix (~/.wine, or $WINEPREFIX), which takes a few
# seconds; do it here, once, rather than in several test programs at once during the build.
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
WINEDEBUG=-all "$wine" wineboot --init >/dev/null 2>&1

cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKCALC_WERROR=ON \
  -DBLOCKCALC_GUI=OFF -DBLOCKCALC_BENCHMARKS=OFF -DBLOCKCALC_GTEST_SOURCE=/usr/src/googletest
cmake --build build-windows
cd build-windows
ctest --output-on-failure -j "$(nproc)"
