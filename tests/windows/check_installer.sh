#!/usr/bin/env bash
# The Windows installer under Wine, used as a person uses it: page by page with the keyboard,
# the program's own picture on the first and last page and every line of the progress page in
# Russian, the program started from the finish page and then through its Start-menu shortcut,
# an estimate file opened by its association; run again over the installed copy and cancelled
# (the copy stays whole); installing and uninstalling while the program is open (the user is
# asked to close it, and nothing is touched); and as an administrator's script uses it: silent
# install over it, silent uninstall that leaves nothing behind, not even the uninstaller's
# temporary folder after the next start, nor a folder the installer made above its own.
#   check_installer.sh WINE SETUP_EXE VERSION MAKER ESTIMATE_FILE WIZARD_BITMAP
# Uses the Wine prefix of the caller (WINEPREFIX). Needs xdotool, xclip, ImageMagick and
# Tesseract with its Russian data (scripts/install-deps.sh windows installs them; it fails
# without), and a display (exit 77, skipped, without one). The texts of the message boxes,
# which Wine gives to no clipboard, are read by OCR. With BLOCKCALC_KEEP_SHOTS naming a folder,
# each installer page is photographed into it.
set -euo pipefail
wine=$1 setup=$2 version=$3 maker=$4 estimate=$5 wizard_bitmap=$6
title='Калькулятор полистиролбетонных блоков'

[ -f "$setup" ] || { echo "SKIPPED: no installer (run cpack first)"; exit 77; }
for tool in xdotool xclip import compare tesseract python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
tesseract --list-langs 2>/dev/null | grep -qx rus || { echo "FAIL: no Russian data for Tesseract"; exit 1; }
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
# Whether a registry key exists. Wine's reg fails now and then while another program ends:
# asked again, it answers.
registered() {
  for _ in 1 2 3; do
    "$wine" reg query "$1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
# Waits until a visible window whose title matches $1 exists (other than $2), and prints its id.
wait_window() {
  local window
  for _ in $(seq 300); do
    window=$(visible "$1" | grep -vx "${2:-none}" | head -n1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits until the window $1 is no longer shown.
closed() {
  for _ in $(seq 100); do
    visible . | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
gone() {
  for _ in $(seq 100); do
    [ -z "$(visible "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}
# Keys to a window as a user types them: Wine takes them once the window has the focus, and
# drops those that come before it has noticed (there is no window manager to ask). A window
# given the focus redraws itself as the active one: the keys wait until it is drawn still
# (settled, below), however long that takes on a busy machine.
press() {
  local window=$1
  shift
  if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; then
    xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
    settled "$window" >/dev/null || true
  fi
  xdotool key --window "$window" "$@" 2>/dev/null
}
# Waits until the window's picture differs from $2 (a checksum; empty for any) and has stayed
# the same for a moment: a page has been drawn in full. Prints its checksum.
settled() {
  local window=$1 before=${2:-} last= now
  for _ in $(seq 100); do
    now=$(import -window "$window" rgb:- 2>/dev/null | md5sum | cut -c1-32)
    if [ "$now" != "$before" ] && [ "$now" = "$last" ]; then
      echo "$now"
      return 0
    fi
    last=$now
    sleep 0.2
  done
  return 1
}
# Presses the keys on the window and waits for the page they lead to.
next_page() {
  local window=$1 before
  shift
  before=$(settled "$window") || return 1
  press "$window" "$@"
  settled "$window" "$before" >/dev/null
}
page=0
photograph() {
  page=$((page + 1))
  [ -z "${BLOCKCALC_KEEP_SHOTS:-}" ] || import -window "$2" "$BLOCKCALC_KEEP_SHOTS/installer-$page-$1.png"
}
# The text of a window (a message box, a page), read by OCR.
read_window() {
  import -window "$1" "$work/read.png"
  convert "$work/read.png" -colorspace Gray -filter Lanczos -resize 300% "$work/read.png"
  tesseract "$work/read.png" - -l rus --psm 6 2>/dev/null | tr '\n' ' '
}
# The welcome and finish pages show the program's picture, not the installer maker's: the
# page's left strip is the bitmap the build made.
shows_our_picture() {
  import -window "$1" "$work/page.png"
  convert "$work/page.png" -crop 164x314+0+0 +repage "$work/strip.png"
  local difference
  difference=$(compare -metric RMSE "$work/strip.png" "$wizard_bitmap" null: 2>&1 |
    sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
  python3 -c "import sys; sys.exit(0 if float('$difference') < 0.05 else 1)"
}
# Closes a program's window as a user does, with Alt+F4.
close() {
  for _ in 1 2 3; do
    press "$1" alt+F4
    closed "$1" && return 0
  done
  return 1
}
# The program's window opened somehow: its title, then closed as a user closes it.
program_title() {
  local window shown
  window=$(wait_window "$1") || return 1
  shown=$(xdotool getwindowname "$window")
  close "$window"
  echo "$shown"
}
# Runs the uninstaller in place and waits for it, as a script that needs its exit code does.
# The folder after _?= goes unquoted, spaces and all: only a batch file passes it so.
uninstall_in_place() {
  printf '@"C:\\Program Files\\blockcalc\\Uninstall.exe" /S _?=C:\\Program Files\\blockcalc\r\n%s\r\n' \
    '@exit /b %errorlevel%' >"$work/uninstall.bat"
  "$wine" cmd /c "$(winepath_of "$work/uninstall.bat")" >/dev/null 2>&1
}
# Runs the uninstaller as Windows' list of programs does: it copies itself away and goes on in
# the background. Waits until $1 is gone, or 20 s.
uninstall_silently() {
  "$wine" "$1/Uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller failed"
  for _ in $(seq 100); do
    [ -e "$1" ] || [ -e "$start_menu" ] || registered "$key" || break
    sleep 0.2
  done
}
# Everything an installed copy has: its files, shortcuts, entry and file type.
installed_whole() {
  [ -f "$program_dir/blockcalc.exe" ] || fail "$1: no blockcalc.exe"
  [ -f "$program_dir/Uninstall.exe" ] || fail "$1: no uninstaller"
  [ -f "$start_menu/$title.lnk" ] || fail "$1: no Start-menu entry"
  [ -f "$start_menu/Удалить программу.lnk" ] || fail "$1: no uninstall entry in the Start menu"
  [ "$(registry_value "$key" '"DisplayName"')" = "\"$title\"" ] || fail "$1: no entry in the list of programs"
  registered 'HKLM\Software\Classes\.blockcalc' || fail "$1: the file type is not registered"
  registered 'HKLM\Software\Classes\blockcalc.estimate\shell\open\command' ||
    fail "$1: the file type opens nothing"
}

# Whatever an earlier, interrupted run left.
[ ! -e "$program_dir/Uninstall.exe" ] || uninstall_silently "$program_dir"

# Page by page, as a user: "Далее", "Установить", "Далее" and "Готово" with "Запустить
# программу" ticked, which starts the program.
"$wine" "$setup" >/dev/null 2>&1 &
pids+=($!)
installer="^Установка «$title»"
window=$(wait_window "$installer") || fail "the installer's window did not open"
settled "$window" >/dev/null || fail "the welcome page is never still"
photograph welcome "$window"
shows_our_picture "$window" || fail "the welcome page does not show the program's picture"
next_page "$window" Return || fail "no folder page"
photograph folder "$window"
press "$window" Return
for _ in $(seq 200); do
  [ -f "$program_dir/Uninstall.exe" ] && registered "$key" && break
  sleep 0.1
done
settled "$window" >/dev/null || fail "the progress page is never still"
photograph progress "$window"
# What the progress page did, line by line: "Детали...", then the list's own menu copies it.
xdotool mousemove --window "$window" 70 126 click 1 2>/dev/null
settled "$window" >/dev/null
# Xclip serves the empty clipboard until Wine takes it over.
echo -n | xclip -selection clipboard >/dev/null 2>&1
# The menu is a window of its own, without a title.
shown_windows() { xdotool search --onlyvisible --classname . 2>/dev/null | wc -l; }
windows=$(shown_windows)
xdotool mousemove --window "$window" 200 200 click 3 2>/dev/null
for _ in $(seq 50); do
  [ "$(shown_windows)" -gt "$windows" ] && break
  sleep 0.1
done
[ "$(shown_windows)" -gt "$windows" ] || fail "the details list has no menu"
xdotool key Down Return 2>/dev/null
details=
for _ in $(seq 50); do
  details=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
  [ -n "$details" ] && break
  sleep 0.1
done
[ -n "$details" ] || fail "the progress page's details could not be copied"
# Each line starts with a Russian word ("Извлечение: blockcalc.exe"), none is the English
# report of a helper macro ("Size:20545 Kb Files:2 Folders:").
english=$(python3 -c 'import re, sys
print("\n".join(l for l in sys.stdin.read().splitlines() if not re.match("[А-яЁё]", l)))' <<<"$details")
[ -z "$english" ] || fail "the progress page speaks English: «$english»"
grep -qx 'Готово' <<<"$details" || fail "the progress page does not end with «Готово»: «$details»"
next_page "$window" Return || fail "no finish page"
photograph finish "$window"
shows_our_picture "$window" || fail "the finish page does not show the program's picture"
press "$window" Return
shown=$(program_title "^$title") || fail "the finish page did not start the program"
[ "$shown" = "$title. Версия $version" ] || fail "started from the finish page: title «$shown»"

installed_whole "installed page by page"
[ "$(find "$program_dir" -name '*.dll' | wc -l)" -eq 0 ] || fail "DLLs beside the program"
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

# Run again over the installed copy: the question, in Russian; cancelled, it leaves all as it
# was.
"$wine" "$setup" >/dev/null 2>&1 &
pids+=($!)
question=$(wait_window "$installer") || fail "no question about the installed copy"
settled "$question" >/dev/null
photograph question "$question"
asked=$(read_window "$question")
grep -q "уже установлена.*Удалить прежнюю версию" <<<"$asked" ||
  fail "the question reads «$asked»"
press "$question" Escape
gone "$installer" || fail "the question stayed"
installed_whole "the question cancelled"

# Agreed to, then the installer cancelled on its first page: the old copy is replaced only by
# "Установить", so it is all still there.
"$wine" "$setup" >/dev/null 2>&1 &
pids+=($!)
question=$(wait_window "$installer") || fail "no question about the installed copy"
settled "$question" >/dev/null
press "$question" Return
closed "$question" || fail "the question stayed after ОК"
window=$(wait_window "$installer") || fail "no first page after the question"
settled "$window" >/dev/null
press "$window" Escape
sure=$(wait_window "$installer" "$window") || fail "no question on cancelling"
settled "$sure" >/dev/null
# "Да", the focused button, whatever the system's language calls it.
press "$sure" space
gone "$installer" || fail "the installer stayed after cancelling"
installed_whole "the reinstall cancelled on its first page"

# With the program open, a reinstall asks to close it, in Russian, before it touches a file;
# given up, it leaves the installed copy whole.
"$wine" start /unix "$start_menu/$title.lnk" >/dev/null 2>&1 || fail "the shortcut starts nothing"
running=$(wait_window "^$title") || fail "the program did not start"
"$wine" "$setup" >/dev/null 2>&1 &
pids+=($!)
question=$(wait_window "$installer") || fail "no question about the installed copy"
settled "$question" >/dev/null
press "$question" Return
closed "$question" || fail "the question stayed after ОК"
window=$(wait_window "$installer") || fail "no first page after the question"
next_page "$window" Return || fail "no folder page"
press "$window" Return
asked=$(wait_window "$installer" "$window") || fail "installing over the running program asked nothing"
settled "$asked" >/dev/null
photograph running "$asked"
said=$(read_window "$asked")
grep -q "открыта.*Закройте" <<<"$said" || fail "the request to close reads «$said»"
# "Отмена": the installation ends there.
press "$asked" Escape
closed "$asked" || fail "the request to close stayed"
settled "$window" >/dev/null
photograph install-cancelled "$window"
press "$window" Return
gone "$installer" || fail "the installer stayed after it was cancelled"
installed_whole "a reinstall given up while the program runs"
[ -n "$(visible . | grep -x "$running")" ] || fail "the program was closed by the installer"

# Uninstalling while it runs, from the Start menu: the same request; given up, nothing is
# removed and no success is reported.
"$wine" start /unix "$start_menu/Удалить программу.lnk" >/dev/null 2>&1 || fail "the uninstall entry starts nothing"
uninstaller="^Удаление «$title»"
window=$(wait_window "$uninstaller") || fail "the uninstaller's window did not open"
next_page "$window" Return >/dev/null || true
asked=$(wait_window "$uninstaller" "$window") || fail "uninstalling the running program asked nothing"
settled "$asked" >/dev/null
said=$(read_window "$asked")
grep -q "открыта.*Закройте" <<<"$said" || fail "the uninstaller's request reads «$said»"
press "$asked" Escape
closed "$asked" || fail "the uninstaller's request stayed"
settled "$window" >/dev/null
photograph uninstall-cancelled "$window"
reported=$(read_window "$window")
{ grep -q "прервано" <<<"$reported" && ! grep -q "успешно" <<<"$reported"; } ||
  fail "the uninstaller, given up, reports «$reported»"
press "$window" Return
gone "$uninstaller" || fail "the uninstaller stayed"
installed_whole "an uninstall given up while the program runs"
# A script's silent uninstall fails the same way, and says so by its exit code.
! uninstall_in_place || fail "the silent uninstall reported success over the running program"
installed_whole "a silent uninstall while the program runs"
close "$running" || fail "the program did not close"

# Silently over it, as a script does: the old copy is replaced.
"$wine" "$setup" /S >/dev/null 2>&1 || fail "the silent installer failed"
installed_whole "installed silently over the old copy"
[ ! -e "$program_dir.replaced" ] || fail "the old copy was left beside the new one"

# The uninstaller as Windows' list of programs runs it: from a copy in the temporary folder,
# which is gone after the next start of Windows (Wine's restart does the same removals).
temp_copies() { find "$prefix/drive_c/users" -maxdepth 4 -name '~nsu*.tmp' 2>/dev/null | sort; }
before=$(temp_copies)
uninstall_silently "$program_dir"
[ ! -e "$program_dir" ] || fail "left behind: $(find "$program_dir")"
[ ! -e "$start_menu" ] || fail "the Start-menu entry is still there"
! registered "$key" || fail "the uninstall entry is still in the registry"
! registered 'HKLM\Software\Classes\.blockcalc' || fail "the file type is still registered"
! registered 'HKLM\Software\Classes\blockcalc.estimate' || fail "the file type's entry is still there"
"$wine" wineboot -r >/dev/null 2>&1 || true
left=$(comm -13 <(echo "$before") <(temp_copies))
[ -z "$left" ] || fail "the uninstaller's temporary folder stays: $left"

# Into a folder whose parents the installer makes: the uninstaller removes them too, once
# empty; a parent that was there before stays.
made="$prefix/drive_c/blockcalc-check-$$"
rm -rf "$made"
"$wine" "$setup" /S "/D=C:\\blockcalc-check-$$\\Programs\\blockcalc" >/dev/null 2>&1 ||
  fail "the silent install into a new folder failed"
[ -f "$made/Programs/blockcalc/blockcalc.exe" ] || fail "not installed into the folder asked for"
uninstall_silently "$made/Programs/blockcalc"
for _ in $(seq 50); do
  [ -e "$made" ] || break
  sleep 0.2
done
[ ! -e "$made" ] || { rm -rf "$made"; fail "the folders the installer made stay after the uninstall"; }
[ -d "$prefix/drive_c/Program Files" ] || fail "a folder the installer did not make was removed"
echo "PASS: installed page by page, started three ways, asked in Russian, replaced only when" \
  "installing, never over the running program, uninstalled without a trace"
