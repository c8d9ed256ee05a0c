#!/usr/bin/env bash
# The Windows installer under Wine, as an administrator would use it from a script: a silent
# install for the whole machine, the program started from where it was installed, then a
# silent uninstall that leaves nothing behind.
#   check_installer.sh WINE SETUP_EXE VERSION MAKER
# Uses the Wine prefix of the caller (WINEPREFIX). Needs a display, xdotool; exit 77 without.
set -euo pipefail
wine=$1 setup=$2 version=$3 maker=$4
title='Калькулятор полистиролбетонных блоков'

[ -f "$setup" ] || { echo "SKIPPED: no installer (run cpack first)"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIPPED: xdotool is not installed"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no display"; exit 77; }

prefix=${WINEPREFIX:-$HOME/.wine}
program_dir="$prefix/drive_c/Program Files/blockcalc"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$title"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\blockcalc'
fail() {
  echo "FAIL: $*"
  exit 1
}
# A value of the uninstall entry. reg query would print it in the console's code page; an
# export is UTF-16 whatever the locale.
registry_value() {
  local file=$scratch/entry.reg
  rm -f "$file"
  "$wine" reg export "$key" "$(winepath_of "$file")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r' | sed -n "s/^\"$1\"=\"\(.*\)\"$/\1/p"
}
winepath_of() { echo "Z:${1//\//\\}"; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Whatever an earlier, interrupted run left.
[ ! -e "$program_dir/Uninstall.exe" ] || "$wine" "$program_dir/Uninstall.exe" /S >/dev/null 2>&1 || true

"$wine" "$setup" /S >/dev/null 2>&1 || fail "the installer failed"
# NSIS finishes its work before it exits; the files are there now.
[ -f "$program_dir/blockcalc.exe" ] || fail "no blockcalc.exe in Program Files"
[ -f "$program_dir/Uninstall.exe" ] || fail "no uninstaller"
[ "$(find "$program_dir" -name '*.dll' | wc -l)" -eq 0 ] || fail "DLLs beside the program"
[ -f "$start_menu/$title.lnk" ] || fail "no Start-menu entry: $(ls "$start_menu" 2>&1)"
[ "$(registry_value DisplayName)" = "$title" ] || fail "DisplayName «$(registry_value DisplayName)»"
[ "$(registry_value DisplayVersion)" = "$version" ] ||
  fail "DisplayVersion «$(registry_value DisplayVersion)»"
[ "$(registry_value Publisher)" = "$maker" ] || fail "Publisher «$(registry_value Publisher)»"

# The installed program starts and shows its version.
"$wine" "$program_dir/blockcalc.exe" >/dev/null 2>&1 &
app_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the installed program did not open its window"
shown=$(xdotool getwindowname "$window")
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
[ "$shown" = "$title. Версия $version" ] || fail "title «$shown»"
# Wine ends the program's process a moment after its loader.
sleep 1

# The uninstaller copies itself away and goes on in the background, removing the folder,
# the Start-menu entry and the registry entry one after another: wait until all are gone, or
# 20 s have passed.
"$wine" "$program_dir/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
registered() { "$wine" reg query "$key" >/dev/null 2>&1; }
for _ in $(seq 100); do
  [ -e "$program_dir" ] || [ -e "$start_menu" ] || registered || break
  sleep 0.2
done
[ ! -e "$program_dir" ] || fail "left behind: $(find "$program_dir")"
[ ! -e "$start_menu" ] || fail "the Start-menu entry is still there"
registered && fail "the uninstall entry is still in the registry"
echo "PASS: installed, started, uninstalled without a trace"
