#!/usr/bin/env bash
# Installs what is missing, makes (or reuses) the static Windows Qt, cross-builds the whole
# program for 64-bit Windows with MinGW-w64, warning-free, and runs every test under Wine:
# the Qt-free tests, the window's tests on Wine's own display, the real blockcalc.exe driven
# from outside as a user would, printing through Wine to a private spooler, and the installer.
# Leaves blockcalc-<version>-win64-setup.exe and blockcalc-<version>-win64.zip in
# build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh windows
./scripts/build-qt-windows.sh
qt=$(./scripts/build-qt-windows.sh --print)
[ -n "$qt" ] || { echo "test-windows: no Windows Qt" >&2; exit 1; }

# A Wine prefix of the build's own, so the tests (the installer's among them) never touch
# the user's ~/.wine. Made once, here, rather than by several test programs at once.
export WINEPREFIX=$PWD/build-windows/wine
export WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
# The clean-up comes before the first Wine program, which starts the server: a failure from
# there on (Xvfb not starting, a build error) still stops the server and the display.
xvfbs=()
prefixes=("$WINEPREFIX")
stop_lanes() {
  local prefix
  for prefix in "${prefixes[@]}"; do WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; done
  [ ${#xvfbs[@]} -eq 0 ] || kill "${xvfbs[@]}" 2>/dev/null || true
}
trap stop_lanes EXIT
mkdir -p build-windows
"$wine" wineboot --init >/dev/null 2>&1
# Every Windows has Tahoma, the window's font. This Wine does not find its own copy (Debian's
# fonts-wine) where it looks, so the prefix gets it where Windows keeps its fonts; without it
# Wine would draw Liberation Sans instead.
for font in tahoma.ttf tahomabd.ttf; do
  [ -f "$WINEPREFIX/drive_c/windows/Fonts/$font" ] ||
    cp "/usr/share/wine/fonts/$font" "$WINEPREFIX/drive_c/windows/Fonts/"
done

# The tests that show windows run in lanes, one per core, side by side: each lane a display
# and a Wine prefix of its own (a copy of the one just made), handed out by ctest as its
# resource "display" (cmake/wine-lane.sh). Windows programs run on the platform plugin a
# Windows user gets. The Qt-free tests, which ctest runs beside them, keep the prefix just
# made, with a display of its own: sharing the first lane's Wine server with the installer
# check, one of them now and then hung (loading comctl32) or waited 20 s (opening a device).
"$wineserver" -w
lanes=$(nproc)
# A lane running a window under Wine holds some hundreds of MB (the program, Wine's server
# and services, the display): a gigabyte of the memory available each, at most.
memory_gb=$(awk '/^MemAvailable:/ {print int($2 / 1048576)}' /proc/meminfo)
[ "${memory_gb:-0}" -ge 1 ] || memory_gb=1
[ "$lanes" -le "$memory_gb" ] || lanes=$memory_gb
# A lane's prefix shares Wine's own programs and tables with the one just made, as hard
# links: they are 700 MB a prefix, nothing writes them, and on a machine of many cores full
# copies filled the disk. Everything else (the registry, the user's folders, win.ini) is a
# copy of the lane's own, since Wine may rewrite such files in place.
make_lane_prefix() {
  rm -rf "$1"
  # (A file system without hard links gets whole copies.)
  cp -al "$WINEPREFIX" "$1" 2>/dev/null || { rm -rf "$1" && cp -a "$WINEPREFIX" "$1"; }
  find "$1" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' -o -iname '*.sys' \
    -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.ax' -o -iname '*.tlb' \
    -o -iname '*.ds' -o -iname '*.com' -o -iname '*.nls' -o -iname '*.dll16' -o -iname '*.exe16' \
    -o -iname '*.drv16' -o -iname '*.mod' -o -iname '*.vxd' -o -iname '*.ttf' \) \
    -exec sh -c 'for f; do cp -p "$f" "$f.lane" && mv -f "$f.lane" "$f"; done' sh {} +
}
. scripts/xvfb.sh
lanes_json='{"version": {"major": 1, "minor": 0}, "local": [{"display": ['
for ((lane = lanes - 1; lane >= 0; lane--)); do
  start_xvfb
  xvfbs+=("$xvfb")
  prefix=$PWD/build-windows/wine-lane$lane
  make_lane_prefix "$prefix"
  prefixes+=("$prefix")
  export "BLOCKCALC_LANE_${lane}_DISPLAY=$DISPLAY" "BLOCKCALC_LANE_${lane}_WINEPREFIX=$prefix"
  lanes_json+="{\"id\": \"$lane\", \"slots\": 1}"
  [ "$lane" -eq 0 ] || lanes_json+=', '
done
lanes_json+=']}]}'
printf '%s\n' "$lanes_json" >build-windows/display-lanes.json
start_xvfb
xvfbs+=("$xvfb")

# Optimised as the Linux build is, without its debug information: the downloads are stripped,
# GCC makes the same code either way (stripped, the two blockcalc.exe differ only in their
# time stamps), and the debug information made a quarter of this build's time.
cmake -S . -B build-windows -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DBLOCKCALC_WERROR=ON -DBLOCKCALC_BENCHMARKS=OFF \
  -DBLOCKCALC_GTEST_SOURCE=/usr/src/googletest -DBLOCKCALC_QT_TEST_PLATFORM=windows
cmake --build build-windows
(cd build-windows && cpack >/dev/null)
cd build-windows
ctest --output-on-failure -j "$lanes" --resource-spec-file display-lanes.json
