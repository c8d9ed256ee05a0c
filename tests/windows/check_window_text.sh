#!/usr/bin/env bash
# What the windows of the real blockcalc.exe draw under Wine, read back by OCR, with the
# system's font smoothing set to standard (grey) and to ClearType in turn. Each time a
# building is typed and calculated and a D500 block picked; then the main window's fields and
# labels, its report box and the comparison window's table are photographed, and every
# expected phrase must be found word for word, every digit in place. A glyph that loses its
# left column turns «5» into «3» and «(D500)» into «(D300)», and spacing drawn wrong runs
# words together or splits them. (The clipboard would hold the right text even where the
# glyphs are drawn wrong.)
#   check_window_text.sh WINE EXE EXPECTED_REPORT
# Needs xdotool, ImageMagick, Tesseract with its Russian data and python3 (scripts/
# install-deps.sh windows installs them; it fails without), and a display (exit 77, skipped,
# without one).
set -euo pipefail
wine=$1 exe=$2 expected=$3

for tool in xdotool import convert compare tesseract python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
tesseract --list-langs 2>/dev/null | grep -qx rus || { echo "FAIL: no Russian data for Tesseract"; exit 1; }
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
# How many pixels two pictures differ in; a size that differs counts as everything.
pixels_apart() {
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d\n", ($1 ~ /^[0-9.e+]+$/) ? $1 : 1e9 }'
}
# Photographs window $1 into $2 once it has stopped changing (a blinking caret aside) and, given
# an earlier picture $3, once it differs from that one: Wine draws a change a while after the
# key that made it.
photograph() {
  local previous=$work/previous.png
  import -window "$1" "$previous"
  for _ in $(seq 100); do
    sleep 0.2
    import -window "$1" "$2"
    if [ "$(pixels_apart "$previous" "$2")" -lt 40 ] &&
      { [ -z "${3:-}" ] || [ "$(pixels_apart "$3" "$2")" -ge 40 ]; }; then
      return 0
    fi
    cp "$2" "$previous"
  done
  return 1
}
# Grey, upscaled with Lanczos: Tesseract reads Wine's 8-point Tahoma only this large. Given
# "bw", black and white as well: the labels' grey edges under ClearType run two words together
# for it («Длинастроения») where the pixels keep their five-pixel space, while in the table's
# numbers the same step would lose the points.
ocr() {  # picture geometry scale name [bw]
  local bw=()
  [ "${5:-}" != bw ] || bw=(-threshold 50%)
  convert "$1" -crop "$2" +repage -colorspace Gray -filter Lanczos -resize "$3" "${bw[@]}" \
    "$work/$4.png"
  # One thread: its OpenMP threads spin on a loaded machine and made one picture take minutes.
  OMP_THREAD_LIMIT=1 tesseract "$work/$4.png" "$work/$4" -l rus --psm 6 >/dev/null 2>&1
  [ -z "${BLOCKCALC_KEEP_SHOTS:-}" ] || cp "$work/$4.png" "$work/$4.txt" "$BLOCKCALC_KEEP_SHOTS/"
  [ -z "${BLOCKCALC_KEEP_SHOTS:-}" ] || cp "$1" "$BLOCKCALC_KEEP_SHOTS/raw-$4.png"
}
# Every line of $1 must be found in the text read back, $2, as a run of words: the same number
# of words, each nearly the same and holding exactly the same digits. Given $4, that many words
# of a line may be misread, but never its first two (a table row's block).
find_phrases() {  # expected read what [misses]
  python3 - "$1" "$2" "$3" "${4:-0}" <<'PY'
import difflib, re, sys
expected = [l.strip() for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
read = [l.strip() for l in open(sys.argv[2], encoding="utf-8") if l.strip()]
# Letters OCR reads in the other script's look-alike.
same = str.maketrans("aceopxyABCEHKMOPTX", "асеорхуАВСЕНКМОРТХ")
def words(s):
    s = s.translate(same).lower()
    # The block's grade letter is read as a zero or an О at times: «(0500)».
    s = re.sub(r"\(\s*[dдоo0]\s*(\d{3})\s*\)", r"(d\1)", s)
    # A value's first figure 0 is read as the letter О after a colon («0 р» as «Ор»).
    s = re.sub(r"(:\s*)о", r"\g<1>0", s)
    # What frames a field or a list is read as brackets and bars.
    # Specks by a line are read as dashes and quotes.
    ws = [w.strip("'\"‘’:;—-") for w in re.split(r"[\s|\[\]{}]+", s)]
    ws = [w for w in ws if re.search(r"\w", w)]
    for i in range(1, len(ws)):
        # The grade after a block's sizes: its «D» is read as 0, О, 2 or 6, a bracket lost.
        if re.fullmatch(r"\d+\*\d+\*\d+", ws[i - 1]):
            ws[i] = re.sub(r"^\(?[dдоo026]?(\d{3})\)?[.,]?$", r"(d\1)", ws[i])
    # A lone 9 is read as «э».
    return ["9" if w == "э" else w for w in ws]
def digits(s):
    return re.sub(r"[^0-9]", "", s)
def same_word(e, r):
    return digits(e) == digits(r) and difflib.SequenceMatcher(None, e, r).ratio() >= 0.7
def score(phrase, line):
    # The best run of as many words in the line: how many words match, then how nearly.
    best = (0, 0.0, "")
    for i in range(max(1, len(line) - len(phrase) + 1)):
        run = line[i:i + len(phrase)]
        hits = sum(same_word(e, r) for e, r in zip(phrase, run))
        near = difflib.SequenceMatcher(None, " ".join(phrase), " ".join(run)).ratio()
        best = max(best, (hits, near, " ".join(run)))
    return best
lines = [words(l) for l in read]
bad = 0
for text in expected:
    phrase = words(text)
    hits, near, run = max((score(phrase, line) for line in lines), default=(0, 0.0, ""))
    misses = int(sys.argv[4])
    head = run.split()[:2]
    if hits < len(phrase) - misses or (misses and not (len(head) == 2 and all(
            same_word(e, r) for e, r in zip(phrase, head)))):
        bad += 1
        print(f"  {sys.argv[3]}: «{text}» read as «{run}»")
sys.exit(1 if bad else 0)
PY
}

# What the main window's left column shows: labels with their spaces, the typed width 12,5,
# the picked block and its weight, the mesh "Через 5 рядов".
cat >"$work/fields.txt" <<'TXT'
Периметр ограждающих конструкций
Длина строения 10
Ширина строения 12,5
Высота конструкции по углам
Ввести общую площадь
Размеры 600*100*300 (D500)
Ширина 100
Высота 300
Вес 8.4
Толщина стен 0,5
Толщина раствора в кладке 10
Кладочная сетка Через 5 рядов
Количество фронтонов
Оконные проемы
Количество окон
Дверные проемы
Количество дверей
TXT
# The comparison's rows for that building, in the catalogue's order: name, price of a block,
# wall thickness, blocks, their weight and volume (no cost: the catalogue has no prices), mortar,
# its weight, total weight, rows, mesh, load. The picked block's row is bold. (The first row's
# block is under the dotted frame of the table's current cell.)
cat >"$work/table.txt" <<'TXT'
600*100*300 (D500) 0 100 643 5401.2 11.574 0.579 1099.53 6500.73 9 65.32 0.144
600*200*300 (D400) 0 200 643 6815.8 23.148 1.157 2199.06 9014.86 9 65.32 0.1
600*200*300 (D500) 0 200 643 8937.7 23.148 1.157 2199.06 11136.76 9 65.32 0.124
600*200*300 (D600) 0 200 643 11123.9 23.148 1.157 2199.06 13322.96 9 65.32 0.148
600*300*300 (D300) 0 300 643 9966.5 34.722 1.736 3298.59 13265.09 9 65.32 0.098
600*300*300 (D400) 0 300 643 13503 34.722 1.736 3298.59 16801.59 9 65.32 0.124
600*300*300 (D500) 0 300 643 16718 34.722 1.736 3298.59 20016.59 9 65.32 0.148
TXT

# 1: standard smoothing, grey; 2: ClearType.
for smoothing in 1 2; do
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d "$smoothing" \
    /f >/dev/null 2>&1
  (cd "$work" && exec "$wine" blockcalc.exe >/dev/null 2>&1) &
  app_pid=$!
  window=$(wait_window 'Калькулятор полистиролбетонных блоков') || fail "the window did not open"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  photograph "$window" "$work/start.png" || fail "the window is never drawn still"
  key() { xdotool key --window "$window" --delay 60 "$@"; }
  type_text() { xdotool type --window "$window" --delay 60 "$1"; }
  # The first field has the focus: length, width and height, each typed over its old text.
  key ctrl+a; type_text 10
  key Tab ctrl+a; type_text 12,5
  key Tab ctrl+a; type_text 2,7
  key Return
  photograph "$window" "$work/calculated.png" "$work/start.png" || fail "nothing was calculated"
  # The report box: right of the 389-pixel column, 567 pixels of client area below the menu
  # bar, 5-pixel margins, the scroll bar cut off.
  read -r width height < <(identify -format '%w %h\n' "$work/calculated.png")
  top=$((height - 567 + 5))
  ocr "$work/calculated.png" "$((width - 389 - 5 - 20))x$((567 - 10))+389+$top" 300% \
    "report-$smoothing"
  # From the height field past the check box to the block list: the next item is D500.
  # The list then loses the focus, whose dotted frame would cover the first figure.
  key Tab Tab Down Tab End
  photograph "$window" "$work/picked.png" "$work/calculated.png" || fail "no block was picked"
  ocr "$work/picked.png" "389x${height}+0+0" 400% "fields-$smoothing" bw
  key ctrl+b
  comparison=$(wait_window '^Сравнение блоков') || fail "the comparison window did not open"
  photograph "$comparison" "$work/comparison.png" || fail "the comparison is never drawn still"
  # The table below its heading, the scroll bar cut off: the first eight rows.
  read -r width height < <(identify -format '%w %h\n' "$work/comparison.png")
  ocr "$work/comparison.png" "$((width - 30))x172+6+50" 400% "table-$smoothing"
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=

  status=0
  find_phrases "$expected" "$work/report-$smoothing.txt" "smoothing $smoothing, report" 2 ||
    status=1
  find_phrases "$work/fields.txt" "$work/fields-$smoothing.txt" "smoothing $smoothing, fields" ||
    status=1
  find_phrases "$work/table.txt" "$work/table-$smoothing.txt" "smoothing $smoothing, comparison" 1 ||
    status=1
  [ "$status" -eq 0 ] || fail "smoothing $smoothing: the windows do not show their texts whole"
  echo "smoothing $smoothing: the report, the fields and labels and the comparison read back"
done
echo "PASS: the main window and the comparison draw their texts under standard smoothing and ClearType"
