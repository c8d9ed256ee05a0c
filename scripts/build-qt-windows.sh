#!/usr/bin/env bash
# Makes the static Qt for the Windows build of the program: Debian's own qt6-base source, the
# very version the Linux build uses, cross-built with MinGW-w64 against the host's Qt tools.
#
#   scripts/build-qt-windows.sh          build it unless it is already there
#   scripts/build-qt-windows.sh --print  print its folder (empty if it is not built yet)
#
# It lands in $BLOCKCALC_CACHE/qt-<version>-mingw64-static-<hash>, outside any checkout,
# because it takes 15 to 30 minutes on two cores (the more the busier the machine) and every
# checkout can share it; BLOCKCALC_CACHE defaults to ${XDG_CACHE_HOME:-$HOME/.cache}/blockcalc
# (another folder builds a second copy, as a measurement of a fresh machine does). The hash
# covers the Qt version, the MinGW compiler and every option below. The folder is not
# relocatable (Qt's CMake files hold its path). When it is complete, this does nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

triple=x86_64-w64-mingw32
cache_root=${BLOCKCALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/blockcalc}

fail() {
  echo "build-qt-windows: $*" >&2
  exit 1
}

# The host's own Qt: on a machine that also has another architecture's Qt (a multiarch ARM
# cross-build), a bare package name would print both versions run together.
qt_version() {
  dpkg-query -W -f='${Version}' "qt6-base-dev:$(dpkg --print-architecture)" 2>/dev/null || true
}

# What the cross-built Qt holds. The modules we link are Core, Gui, Widgets, PrintSupport and
# Test, with the windows and offscreen platform plugins and the Windows styles; everything else
# Qt would build by default is switched off to halve the build. The third-party libraries are
# Qt's bundled copies, so the program carries no DLL of its own.
qt_options=(
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DINPUT_opengl=no
)
for feature in network sql concurrent xml dbus opengl vulkan openssl icu zstd jpeg glib; do
  qt_options+=("-DFEATURE_$feature=OFF")
done
# Within the modules, the classes neither the program nor its tests use, nor any class they
# use: a quarter of the build. Each switch only leaves out a class and what refers to it by
# name, so the windows, dialogs and printing the program has stay exactly as they are.
# - the Direct2D platform plugin, a seventh of the build ("direct2d" itself stays: Gui's
#   DirectWrite font engine, which draws every glyph of the window, is built under it);
# - the GIF and ICO readers (the program reads no images but its own PNGs, which Gui reads);
# - widgets and dialogs nobody opens: graphics views and their effects (and the print preview
#   built on them), dock widgets, MDI, the status bar, wizards, the colour, font, error and
#   progress dialogs, splash screens, dials, LCD numbers, command link buttons, tool boxes,
#   column views, data widget mappers, key sequence editors, the item widgets (list, tree,
#   table: the program uses the views), the undo framework, the tray icon, the syntax
#   highlighter and the form layout (the text browser stays: the user's guide is shown in one);
# - shared memory and system semaphores, the Hijri and Jalali calendars, and the command line
#   parser (QGuiApplication reads its own options without it).
# What must stay although unused: the main window and tool bars (the widgets' compatibility
# unit includes their headers whatever the features say) and the input dialog (the Windows
# Vista style includes its header).
for feature in direct2d1_1 gif ico \
  graphicsview dockwidget mdiarea statusbar wizard colordialog fontdialog fontcombobox \
  errormessage progressdialog splashscreen dial lcdnumber commandlinkbutton toolbox columnview \
  datawidgetmapper keysequenceedit listwidget treewidget tablewidget undoview undogroup \
  undostack undocommand systemtrayicon syntaxhighlighter formlayout \
  sharedmemory systemsemaphore hijricalendar islamiccivilcalendar jalalicalendar \
  commandlineparser; do
  qt_options+=("-DFEATURE_$feature=OFF")
done
for library in zlib pcre2 harfbuzz freetype png doubleconversion libb2; do
  qt_options+=("-DFEATURE_system_$library=OFF")
done

# Debian's source leaves out Qt's copy of the Wacom tablet headers for their licence; Wine's
# LGPL headers declare the same interface and only need the names Wine's own build provides.
wintab_shim='#pragma once
#include <windows.h>
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#ifndef API
#define API WINAPI
#endif
#include "wine/wintab.h"'

# What no feature switches off and nothing of ours uses leaves Qt's build lists: HarfBuzz's
# font subsetter (Qt subsets the fonts it puts in a PDF itself, and never calls it), and the
# minimal platform plugin with the two libraries only Linux's framebuffer plugins use. Each
# line is a file and a pattern; every line it matches goes.
pruned='src/3rdparty/harfbuzz-ng/CMakeLists.txt src/hb-subset
src/plugins/platforms/CMakeLists.txt add_subdirectory(minimal)
src/platformsupport/CMakeLists.txt add_subdirectory(devicediscovery)
src/platformsupport/CMakeLists.txt add_subdirectory(fbconvenience)'

toolchain="set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)"

# The folder's name: everything that changes what gets built changes the hash.
prefix_for() {
  local version=$1 compiler recipe hash
  compiler=$("$triple-g++-posix" --version 2>/dev/null | head -n1 || true)
  recipe=$(printf '%s\n' "$version" "$compiler" "${qt_options[@]}" "$wintab_shim" "$pruned" \
    "$toolchain")
  hash=$(printf '%s' "$recipe" | sha256sum | cut -c1-12)
  echo "$cache_root/qt-${version%%+*}-mingw64-static-$hash"
}

if [ "${1:-}" = --print ]; then
  version=$(qt_version)
  [ -n "$version" ] || exit 0
  prefix=$(prefix_for "$version")
  [ -f "$prefix/.complete" ] && echo "$prefix"
  exit 0
fi

"$root/scripts/install-deps.sh" qt-windows
version=$(qt_version)
[ -n "$version" ] || fail "qt6-base-dev is not installed; its tools build the Windows Qt"
prefix=$(prefix_for "$version")
if [ -f "$prefix/.complete" ]; then
  echo "Windows Qt $version is ready in $prefix"
  exit 0
fi

mkdir -p "$cache_root"
# Two builds at once (two checkouts, two CI steps) would write the same folder.
exec 9>"$cache_root/.qt-build.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "Windows Qt $version is ready in $prefix"
  exit 0
fi

work=$(mktemp -d "$cache_root/qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Building the Windows Qt $version into $prefix (about 900 steps; 15 to 30 minutes on two cores)"

# Fetch the source through apt without touching the machine's apt configuration: a private
# source list made from the machine's Debian entries, with its own package lists.
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  # deb822 stanzas: keep Debian's own archives, asking for their sources as well as their
  # binaries (Wine's headers come from a binary package).
  awk -v RS= -v ORS='\n\n' '/URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
      sub(/Types:[^\n]*/, "Types: deb deb-src"); print }' "$file"
done >"$apt_dir/sources.list.d/debian.sources"
cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
  sed -n 's/^[[:space:]]*deb[[:space:]]\(.*debian.*\)/deb \1\ndeb-src \1/p' \
    >"$apt_dir/sources.list.d/debian.list" || true
[ -s "$apt_dir/sources.list.d/debian.sources" ] || [ -s "$apt_dir/sources.list.d/debian.list" ] ||
  fail "no Debian archive found in /etc/apt to fetch the qt6-base source from"
apt_options=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=true"
)
# As root, apt hands downloads to its own user, who cannot write into this private folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o "APT::Sandbox::User=root")
echo "Fetching the qt6-base $version source"
apt-get "${apt_options[@]}" -qq update || fail "apt-get update of the private source list failed"
(cd "$work" && apt-get "${apt_options[@]}" -qq source "qt6-base=$version" >"$work/source.log" 2>&1) ||
  { tail -n 20 "$work/source.log" >&2; fail "apt-get source qt6-base=$version failed"; }
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
[ -n "$source_dir" ] || fail "apt-get source left no qt6-base folder"

echo "Adding the tablet headers from Wine"
(cd "$work" && apt-get "${apt_options[@]}" -qq download libwine-dev >/dev/null 2>&1) ||
  fail "apt-get download libwine-dev failed"
mkdir -p "$work/wine" "$source_dir/src/3rdparty/wintab/wine"
dpkg-deb --fsys-tarfile "$work"/libwine-dev_*.deb |
  tar -x -C "$work/wine" ./usr/include/wine/wine/windows/wintab.h ./usr/include/wine/wine/windows/pktdef.h
cp "$work/wine/usr/include/wine/wine/windows/wintab.h" "$source_dir/src/3rdparty/wintab/wine/"
cp "$work/wine/usr/include/wine/wine/windows/pktdef.h" "$source_dir/src/3rdparty/wintab/"
printf '%s\n' "$wintab_shim" >"$source_dir/src/3rdparty/wintab/wintab.h"

while read -r file pattern; do
  grep -qF -- "$pattern" "$source_dir/$file" || fail "$file has no line with $pattern to leave out"
  grep -vF -- "$pattern" "$source_dir/$file" >"$work/pruned"
  cat "$work/pruned" >"$source_dir/$file"
done <<<"$pruned"

printf '%s\n' "$toolchain" >"$work/toolchain.cmake"
rm -rf "$prefix"
echo "Configuring"
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -n 40 "$work/configure.log" >&2; fail "configuring Qt failed (log above)"; }

# Ninja's own counter, every 50th step, so a CI log shows progress without a thousand lines.
echo "Building"
status=0
nice -n 5 ninja -C "$work/build" -j "$(nproc)" >"$work/build.log" 2>&1 &
ninja_pid=$!
while kill -0 "$ninja_pid" 2>/dev/null; do
  sleep 30
  step=$(grep -o '^\[[0-9]*/[0-9]*\]' "$work/build.log" | tail -n1 || true)
  [ -z "$step" ] || echo "  $step $(date +%T)"
done
wait "$ninja_pid" || status=$?
if [ "$status" -ne 0 ]; then
  grep -B2 -A20 -m3 'FAILED:' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
  fail "building Qt failed (ninja exit $status)"
fi

echo "Installing"
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -n 20 "$work/install.log" >&2; fail "installing Qt failed"; }
printf '%s\n' "$version" >"$prefix/.complete"
echo "Windows Qt $version is ready in $prefix ($(du -sh "$prefix" | cut -f1))"
