#!/usr/bin/env bash
# What the report box of the real blockcalc.exe draws under Wine, read back by OCR, with the
# system's font smoothing set to standard (grey) and to ClearType in turn: each time a
# building is typed and calculated, the report box is photographed and every line of the
# expected report must be found in it, every digit in place. (The clipboard would hold the
# right text even where the glyphs are drawn wrong.)
#   check_report_text.sh WINE EXE EXPECTED_REPORT
# Needs a display, xdotool, ImageMagick, Tesseract with its Russian data and python3; exit 77
# (skipped) without them.
set -euo pipefail
wine=$1 exe=$2 expected=$3

for tool in xdotool import convert tesseract python3; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
tesseract --list-langs 2>/dev/null | grep -qx rus || { echo "SKIPPED: no Russian data for Tesseract"; exit 77; }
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

wait_window() {
  local window
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}

# 1: standard smoothing, grey; 2: ClearType.
for smoothing in 1 2; do
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d "$smoothing" \
    /f >/dev/null 2>&1
  (cd "$work" && exec "$wine" blockcalc.exe >/dev/null 2>&1) &
  app_pid=$!
  window=$(wait_window 'Калькулятор полистиролбетонных блоков') || fail "the window did not open"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  sleep 2
  xdotool key --window "$window" --delay 60 ctrl+a
  xdotool type --window "$window" --delay 60 10
  xdotool key --window "$window" --delay 60 Tab ctrl+a
  xdotool type --window "$window" --delay 60 12,5
  xdotool key --window "$window" --delay 60 Tab ctrl+a
  xdotool type --window "$window" --delay 60 2,7
  xdotool key --window "$window" --delay 60 Return
  sleep 2
  shot=$work/report-$smoothing.png
  import -window "$window" "$work/window.png"
  # The report box: right of the 389-pixel column, 567 pixels of client area below the menu
  # bar, 5-pixel margins, the scroll bar cut off.
  read -r width height < <(identify -format '%w %h\n' "$work/window.png")
  top=$((height - 567 + 5))
  convert "$work/window.png" -crop "$((width - 389 - 5 - 20))x$((567 - 10))+389+$top" +repage \
    -colorspace Gray -filter Lanczos -resize 300% "$shot"
  tesseract "$shot" "$work/ocr-$smoothing" -l rus --psm 6 >/dev/null 2>&1
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  sleep 1
  [ -z "${BLOCKCALC_KEEP_SHOTS:-}" ] || cp "$shot" "$BLOCKCALC_KEEP_SHOTS/report-smoothing-$smoothing.png"

  # Each expected line must have a line read back that says nearly the same and holds the
  # same digits; a glyph that loses a stroke turns 6 into 5 or П into Т.
  python3 - "$expected" "$work/ocr-$smoothing.txt" "$smoothing" <<'PY' || fail "smoothing $smoothing: the report box does not show the report"
import difflib, re, sys
expected = [l.strip() for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
read = [l.strip() for l in open(sys.argv[2], encoding="utf-8") if l.strip()]
# Letters OCR reads in the other script's look-alike.
same = str.maketrans("aceopxyABCEHKMOPTX", "асеорхуАВСЕНКМОРТХ")
def norm(s):
    return re.sub(r"\s+", " ", s.translate(same)).lower()
def digits(s):
    # A value's first figure 0 is read as the letter О at times ("0 р" as "Ор").
    return re.sub(r"[^0-9]", "", re.sub(r"(:\s*)[ОоOo]", r"\g<1>0", s))
bad = 0
for line in expected:
    best = max(read, key=lambda r: difflib.SequenceMatcher(None, norm(line), norm(r)).ratio(),
               default="")
    ratio = difflib.SequenceMatcher(None, norm(line), norm(best)).ratio()
    ok = ratio >= 0.85 and digits(line) == digits(best)[:len(digits(line))]
    if not ok:
        bad += 1
        print(f"  smoothing {sys.argv[3]}: «{line}» read as «{best}» ({ratio:.2f})")
sys.exit(1 if bad else 0)
PY
  echo "smoothing $smoothing: every line of the report read back"
done
echo "PASS: the report box draws the report under standard smoothing and ClearType"
