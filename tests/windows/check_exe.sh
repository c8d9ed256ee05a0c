#!/usr/bin/env bash
# The real blockcalc.exe under Wine, used from outside as a person would: started from a
# folder of its own, a building typed with the keyboard, Enter, the report copied out of the
# window through the clipboard and compared with the expected lines; saved with Ctrl+S through
# the save dialog; then a block size of 0, and the error box's text copied the same way.
#   check_exe.sh WINE EXE EXPECTED_REPORT VERSION
# Needs xdotool and xclip (scripts/install-deps.sh windows installs them; it fails without)
# and a display (DISPLAY; exit 77, skipped, without one).
set -euo pipefail
wine=$1 exe=$2 expected=$3 version=$4

for tool in xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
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
key() { xdotool key --window "$window" --delay 60 "$@"; }
type_text() { xdotool type --window "$window" --delay 60 "$1"; }
clipboard() { xclip -selection clipboard -o 2>/dev/null | tr -d '\r'; }
# Presses the keys given, then Ctrl+C, on window $1 until the clipboard holds a line with the
# text $2 (any text for ""). Wine passes keys on only once it has made the window the one in
# front, which takes longer the busier the machine is; a copy changes nothing, so pressing it
# again is safe. This is the wait before every key that must not be lost, never a fixed time.
copied() {  # window text [keys...]
  local window=$1 text=$2
  shift 2
  for _ in $(seq 50); do
    echo -n | xclip -selection clipboard >/dev/null 2>&1
    xdotool key --window "$window" --delay 60 "$@" ctrl+c 2>/dev/null
    for _ in 1 2 3 4 5; do
      sleep 0.1
      clipboard | grep -qF -- "$text" && return 0
    done
  done
  return 1
}

window=$(wait_window 'Калькулятор полистиролбетонных блоков') || fail "the window did not open"
title=$(xdotool getwindowname "$window")
[ "$title" = "Калькулятор полистиролбетонных блоков. Версия $version" ] ||
  fail "title is «$title»"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
# The first field has the focus: once its text can be copied, the window takes keys.
copied "$window" "" ctrl+a || fail "the window takes no keys"

# Length, width and height, each typed over its old text.
key ctrl+a; type_text 10
key Tab ctrl+a; type_text 12,5
key Tab ctrl+a; type_text 2,7
key Return
# Back from the length field to the report box, the last stop of the tab order; Enter
# calculated before these keys arrive.
key shift+Tab shift+Tab shift+Tab
copied "$window" "$(head -n1 "$expected")" ctrl+a || fail "no report to copy: «$(clipboard)»"
diff -u "$expected" <(clipboard) || fail "the report differs from the expected lines"

# Ctrl+S on a new estimate asks for a name in the save dialog; typed with its folder, Enter.
key ctrl+s
dialog=$(wait_window '^Сохранить расчёт') || fail "Ctrl+S showed no save dialog"
saved="$work/estimate.blockcalc"
typed="Z:${saved//\//\\}"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
# Its name field has the focus with the suggested name; the name typed is checked by copying
# it back before Enter.
copied "$dialog" "" ctrl+a || fail "the save dialog takes no keys"
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" --delay 60 "$typed"
copied "$dialog" "$typed" ctrl+a || fail "the save dialog's name reads «$(clipboard)»"
xdotool key --window "$dialog" Return
for _ in $(seq 100); do
  [ -s "$saved" ] && break
  sleep 0.1
done
[ -s "$saved" ] || fail "the save dialog saved nothing as $saved"
# The report box has the focus again once the dialog is gone.
copied "$window" "$(head -n1 "$expected")" ctrl+a || fail "the window takes no keys after saving"

# A block length of 0: the calculation divides by zero, the error box tells it.
# From the report box, the tab order starts over at the length field; the block length is the
# fifth stop after it.
key Tab Tab Tab Tab Tab Tab ctrl+a
type_text 0
key Return
box=$(wait_window '^blockcalc$') || fail "no error box"
copied "$box" 'Floating point division by zero' || fail "the error box's text cannot be copied"
clipboard | grep -qx 'Floating point division by zero\.' ||
  fail "the error box says: $(clipboard)"
xdotool key --window "$box" Return
# The block length field has the focus again once the box is gone.
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^blockcalc$' >/dev/null 2>&1 || break
  sleep 0.1
done
copied "$window" 0 ctrl+a || fail "the window takes no keys after the error box"

# Closing the window with the saved estimate changed asks first; «Не сохранять», the button
# after the default «Сохранить», lets it close, and the program ends with exit code 0. The file
# dialog used on the way must have left nothing in the registry.
key alt+F4
question=$(wait_window '^Калькулятор полистиролбетонных блоков$') ||
  fail "closing a changed estimate asked nothing"
copied "$question" 'Сохранить изменения в расчёте «estimate»?' ||
  fail "the question says: $(clipboard)"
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
