#!/usr/bin/env bash
# The Windows installer under Wine, used as a person uses it: page by page with the keyboard,
# the program started from the finish page and then through its Start-menu shortcut, an
# estimate file opened by its association, the question when it is run again over an
# installed copy; and as an administrator's script uses it: silent install over it, silent
# uninstall that leaves nothing behind.
#   check_installer.sh WINE SETUP_EXE VERSION MAKER ESTIMATE_FILE
# Uses the Wine prefix of the caller (WINEPREFIX). Needs a display, xdotool and xclip; exit 77
# without. With BLOCKCALC_KEEP_SHOTS naming a folder, each installer page is photographed
# into it.
set -euo pipefail
wine=$1 setup=$2 version=$3 maker=$4 estimate=$5
title='Калькулятор полистиролбетонных блоков'

[ -f "$setup" ] || { echo "SKIPPED: no installer (run cpack first)"; exit 77; }
for tool in xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no display"; exit 77; }

prefix=${WINEPREFIX:-$HOME/.wine}
program_dir="$prefix/drive_c/Program Files/blockcalc"
start_menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$title"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\blockcalc'
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
winepath_of() { echo "Z:${1//\//\\}"; }
# A value of a registry key. reg query would print it in the console's code page; an export
# is UTF-16 whatever the locale.
registry_value() {
  local file=$work/entry.reg
  rm -f "$file"
  "$wine" reg export "$1" "$(winepath_of "$file")" /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r' | sed -n "s/^$2=\(.*\)$/\1/p"
}
registered() { "$wine" reg query "$1" >/dev/null 2>&1; }
# Waits until a visible window whose title matches $1 exists, and prints its id.
wait_window() {
  local window
  for _ in $(seq "${2:-300}"); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() {
  for _ in $(seq 100); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  return 1
}
page=0
photograph() {
  page=$((page + 1))
  [ -z "${BLOCKCALC_KEEP_SHOTS:-}" ] || import -window root "$BLOCKCALC_KEEP_SHOTS/installer-$page-$1.png"
}
# The program's window opened somehow: its title, then closed as a user closes it.
program_title() {
  local window shown
  window=$(wait_window "$1") || return 1
  shown=$(xdotool getwindowname "$window")
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" alt+F4
  gone "$shown" || true
  echo "$shown"
}
uninstall_silently() {
  "$wine" "$program_dir/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
  # It copies itself away and goes on in the background: wait until all is gone, or 20 s.
  for _ in $(seq 100); do
    [ -e "$program_dir" ] || [ -e "$start_menu" ] || registered "$key" || break
    sleep 0.2
  done
}

# Whatever an earlier, interrupted run left.
[ ! -e "$program_dir/Uninstall.exe" ] || uninstall_silently

# Page by page, as a user: "Далее", "Установить", and "Готово" with "Запустить программу"
# ticked, which starts the program.
"$wine" "$setup" >/dev/null 2>&1 &
pids+=($!)
installer="^Установка «$title»"
window=$(wait_window "$installer") || fail "the installer's window did not open"
sleep 2
photograph welcome
xdotool key --window "$window" Return
sleep 2
photograph folder
xdotool key --window "$window" Return
for _ in $(seq 200); do
  [ -f "$program_dir/Uninstall.exe" ] && registered "$key" && break
  sleep 0.1
done
sleep 2
photograph finish
xdotool key --window "$window" Return
shown=$(program_title "^$title") || fail "the finish page did not start the program"
[ "$shown" = "$title. Версия $version" ] || fail "started from the finish page: title «$shown»"

[ -f "$program_dir/blockcalc.exe" ] || fail "no blockcalc.exe in Program Files"
[ "$(find "$program_dir" -name '*.dll' | wc -l)" -eq 0 ] || fail "DLLs beside the program"
[ -f "$start_menu/$title.lnk" ] || fail "no Start-menu entry: $(ls "$start_menu" 2>&1)"
[ -f "$start_menu/Удалить программу.lnk" ] || fail "no uninstall entry: $(ls "$start_menu" 2>&1)"
[ "$(registry_value "$key" '"DisplayName"')" = "\"$title\"" ] || fail "DisplayName"
[ "$(registry_value "$key" '"DisplayVersion"')" = "\"$version\"" ] || fail "DisplayVersion"
[ "$(registry_value "$key" '"Publisher"')" = "\"$maker\"" ] || fail "Publisher"
size=$(registry_value "$key" '"EstimatedSize"')
size=$((16#${size#dword:}))
[ "$size" -gt 10000 ] || fail "EstimatedSize $size KiB"

# Through the Start-menu shortcut, as a user starts it.
"$wine" start /unix "$start_menu/$title.lnk" >/dev/null 2>&1 || fail "the shortcut starts nothing"
shown=$(program_title "^$title") || fail "the Start-menu shortcut did not open the window"
[ "$shown" = "$title. Версия $version" ] || fail "started by the shortcut: title «$shown»"

# An estimate opened by a double click: the association starts the program with the file.
cp "$estimate" "$work/Дом.blockcalc"
"$wine" start /unix "$work/Дом.blockcalc" >/dev/null 2>&1 || fail "the estimate file opens nothing"
shown=$(program_title "^Дом — ") || fail "the estimate file did not open in the program"
[ "$shown" = "Дом — $title. Версия $version" ] || fail "opened by its association: title «$shown»"

# Run again over the installed copy: the question, in Russian (read back by OCR, as Wine's
# message box gives its text to no clipboard); cancelled, it leaves all as it was.
"$wine" "$setup" >/dev/null 2>&1 &
pids+=($!)
question=$(wait_window "$installer") || fail "no question about the installed copy"
sleep 2
photograph question
if command -v tesseract >/dev/null && tesseract --list-langs 2>/dev/null | grep -qx rus; then
  import -window "$question" "$work/question.png"
  convert "$work/question.png" -colorspace Gray -filter Lanczos -resize 300% "$work/question.png"
  asked=$(tesseract "$work/question.png" - -l rus --psm 6 2>/dev/null | tr '\n' ' ')
  grep -q "уже установлена.*Удалить прежнюю версию" <<<"$asked" || fail "the question reads «$asked»"
fi
xdotool key --window "$question" Escape
gone "$installer" || fail "the question stayed"
sleep 1
[ -f "$program_dir/blockcalc.exe" ] || fail "cancelled, yet the installed copy is gone"

# Silently over it, as a script does: the old copy is removed first, the new one installed.
"$wine" "$setup" /S >/dev/null 2>&1 || fail "the silent installer failed"
[ -f "$program_dir/blockcalc.exe" ] || fail "no blockcalc.exe after the silent install"

uninstall_silently
[ ! -e "$program_dir" ] || fail "left behind: $(find "$program_dir")"
[ ! -e "$start_menu" ] || fail "the Start-menu entry is still there"
! registered "$key" || fail "the uninstall entry is still in the registry"
! registered 'HKLM\Software\Classes\.blockcalc' || fail "the file type is still registered"
! registered 'HKLM\Software\Classes\blockcalc.estimate' || fail "the file type's entry is still there"
echo "PASS: installed page by page, started three ways, asked in Russian, uninstalled without a trace"
