#!/usr/bin/env bash
# The relink kit as its user takes it: unpacked in a folder of its own, configured with
# nothing but its README's two commands against a Qt (here the one the program was built
# with), linked, and the blockcalc.exe it makes started under Wine: its window opens with
# the program's title and version. Its README is written for Notepad.
#   check_relink_kit.sh WINE KIT QT_TOOLCHAIN_FILE CHAINLOAD_TOOLCHAIN_FILE VERSION
# Needs xdotool (scripts/install-deps.sh windows installs it; it fails without) and a display
# (exit 77, skipped, without one).
set -euo pipefail
wine=$1 kit=$2 qt_toolchain=$3 chainload=$4 version=$5
title='Калькулятор полистиролбетонных блоков'

[ -f "$kit" ] || { echo "SKIPPED: no relink kit (build the relink_kit target)"; exit 77; }
command -v xdotool >/dev/null || { echo "FAIL: xdotool is not installed"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no display"; exit 77; }

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

mkdir "$work/kit"
(cd "$work/kit" && cmake -E tar xf "$kit") || fail "the kit does not unpack"
for part in CMakeLists.txt README.txt objects lib; do
  [ -e "$work/kit/$part" ] || fail "the kit has no $part"
done
# Notepad on every Windows the program runs on shows the README as written: UTF-8 marked as
# such by its byte-order mark, every line ended by CR LF.
python3 - "$work/kit/README.txt" <<'PY' || fail "README.txt is not UTF-8 with a BOM and CR LF lines"
import sys
data = open(sys.argv[1], "rb").read()
ok = data.startswith(b"\xef\xbb\xbf") and data.endswith(b"\r\n")
ok = ok and data.count(b"\n") == data.count(b"\r\n") and data.count(b"\r") == data.count(b"\r\n")
try:
    ok = ok and "Qt" in data[3:].decode("utf-8")
except UnicodeDecodeError:
    ok = False
sys.exit(0 if ok else 1)
PY
cmake -S "$work/kit" -B "$work/kit/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$chainload" >"$work/configure.log" 2>&1 ||
  { tail -n 20 "$work/configure.log"; fail "the kit's project does not configure"; }
cmake --build "$work/kit/build" >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; fail "the kit does not link"; }
exe=$work/kit/build/blockcalc.exe
[ -f "$exe" ] || fail "no blockcalc.exe made"

(cd "$work/kit/build" && exec "$wine" blockcalc.exe >/dev/null 2>&1) &
app_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the relinked program did not open its window"
shown=$(xdotool getwindowname "$window")
xdotool key --window "$window" alt+F4
[ "$shown" = "$title. Версия $version" ] || fail "title «$shown»"
echo "PASS: the kit links a program that opens its window, $(stat -c %s "$exe") bytes"
