#!/usr/bin/env bash
# The real blockcalc.exe under Wine, used from outside as a person would: started from a
# folder of its own, a building typed with the keyboard, Enter, the report copied out of the
# window through the clipboard and compared with the expected lines; saved with Ctrl+S through
# the save dialog; then a block size of 0, and the error box's text copied the same way.
#   check_exe.sh WINE EXE EXPECTED_REPORT VERSION
# Needs a display (DISPLAY), xdotool and xclip; exit 77 (skipped) without them.
set -euo pipefail
wine=$1 exe=$2 expected=$3 version=$4

for tool in xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no display"; exit 77; }

work=$(mktemp -d)
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  rm -rf "$work" || true
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cp "$exe" "$work/blockcalc.exe"
cd "$work"
# Qt's file dialogs keep their state under this key; the program must leave none behind.
"$wine" reg delete 'HKCU\Software\QtProject' /f >/dev/null 2>&1 || true
"$wine" blockcalc.exe >"$work/out.log" 2>&1 &
app_pid=$!

# Waits until a visible window whose title matches $1 exists, and prints its id.
wait_window() {
  local window
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}
# Wine repaints and hands the clipboard over with a lag.
settle() { sleep "${1:-1}"; }
key() { xdotool key --window "$window" --delay 60 "$@"; }
type_text() { xdotool type --window "$window" --delay 60 "$1"; }
clipboard() { xclip -selection clipboard -o 2>/dev/null | tr -d '\r'; }

window=$(wait_window 'Калькулятор полистиролбетонных блоков') || fail "the window did not open"
title=$(xdotool getwindowname "$window")
[ "$title" = "Калькулятор полистиролбетонных блоков. Версия $version" ] ||
  fail "title is «$title»"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
settle 2

# The first field has the focus: length, width and height, each typed over its old text.
key ctrl+a; type_text 10
key Tab ctrl+a; type_text 12,5
key Tab ctrl+a; type_text 2,7
key Return
settle
# Back from the length field to the report box, the last stop of the tab order.
key shift+Tab shift+Tab shift+Tab
key ctrl+a ctrl+c
settle
diff -u "$expected" <(clipboard) || fail "the report differs from the expected lines"

# Ctrl+S on a new estimate asks for a name in the save dialog; typed with its folder, Enter.
key ctrl+s
dialog=$(wait_window '^Сохранить расчёт') || fail "Ctrl+S showed no save dialog"
saved="$work/estimate.blockcalc"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
settle 2
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" --delay 60 "Z:${saved//\//\\}"
xdotool key --window "$dialog" Return
for _ in $(seq 100); do
  [ -s "$saved" ] && break
  sleep 0.1
done
[ -s "$saved" ] || fail "the save dialog saved nothing as $saved"
settle

# A block length of 0: the calculation divides by zero, the error box tells it.
# From the report box, the tab order starts over at the length field; the block length is the
# fifth stop after it.
key Tab Tab Tab Tab Tab Tab ctrl+a
type_text 0
key Return
box=$(wait_window '^blockcalc$') || fail "no error box"
settle 2
xdotool key --window "$box" ctrl+c
settle
clipboard | grep -qx 'Floating point division by zero\.' ||
  fail "the error box says: $(clipboard)"
xdotool key --window "$box" Return
settle

# Closing the window with the saved estimate changed asks first; «Не сохранять», the button
# after the default «Сохранить», lets it close, and the program ends with exit code 0. The file
# dialog used on the way must have left nothing in the registry.
key alt+F4
question=$(wait_window '^Калькулятор полистиролбетонных блоков$') ||
  fail "closing a changed estimate asked nothing"
settle 2
xdotool key --window "$question" ctrl+c
settle
clipboard | grep -q 'Сохранить изменения в расчёте «estimate»?' || fail "the question says: $(clipboard)"
xdotool key --window "$question" --delay 200 Tab space
status=0
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after «Не сохранять»"
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
"$wine" reg query 'HKCU\Software\QtProject' >"$work/reg.txt" 2>&1 &&
  fail "the file dialog left HKCU\Software\QtProject: $(tr -d '\r' <"$work/reg.txt")"
echo "PASS: title, report, saving without a trace in the registry and error box of blockcalc.exe"
