#!/usr/bin/env bash
# What the windows of the real blockcalc.exe draw under Wine, read back by OCR, with the
# system's font smoothing set to standard (grey) and to ClearType in turn. Each time a building
# is typed and calculated and a block of density D500 picked, and then read back:
#   the report box: every line of the expected report, every digit in place;
#   the column of inputs: every label with the value typed or filled in beside it ("Ширина
#     строения 12,5 м", "Вес 26 кг"), word for word;
#   the block list's pop-up and the comparison window: every block of the catalogue by name.
# A glyph that loses its left column turns "5" into "3" and runs words together; the clipboard
# would hold the right text even where the glyphs are drawn wrong.
#   check_report_text.sh WINE EXE EXPECTED_REPORT
# Needs a display, xdotool, ImageMagick, Tesseract with its Russian data and python3; exit 77
# (skipped) without them. With BLOCKCALC_KEEP_SHOTS naming a folder, the pictures read are
# kept in it.
set -euo pipefail
wine=$1 exe=$2 expected=$3

for tool in xdotool import convert tesseract python3; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
for language in rus eng; do
  tesseract --list-langs 2>/dev/null | grep -qx "$language" ||
    { echo "SKIPPED: no $language data for Tesseract"; exit 77; }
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

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }
# Waits until a visible window whose title matches $1 exists, and prints its id.
wait_window() {
  local window
  for _ in $(seq 300); do
    window=$(visible "$1" | head -n1)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}
# Every shown window, titled or not (a pop-up list has no title).
shown_windows() { xdotool search --onlyvisible --classname . 2>/dev/null | sort || true; }
# Waits until a window shows that was not among $1, and prints its id.
wait_new_window() {
  local window
  for _ in $(seq 100); do
    window=$(comm -13 <(echo "$1") <(shown_windows) | head -n1)
    [ -n "$window" ] && { echo "$window"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits until the window's picture has stayed the same for a moment: all is drawn.
settled() {
  local last= now
  for _ in $(seq 100); do
    now=$(import -window "$1" rgb:- 2>/dev/null | md5sum | cut -c1-32)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.3
  done
  return 1
}
# Keys to a window: Wine takes them once the window has the focus, and drops those that come
# before it has noticed (there is no window manager to ask).
press() {
  local window=$1
  shift
  if [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; then
    xdotool windowfocus --sync "$window" >/dev/null 2>&1 || true
    sleep 0.5
  fi
  xdotool key --window "$window" --delay 60 "$@"
}
type_text() { xdotool type --window "$1" --delay 60 "$2"; }
# Reads the picture $1 (a part of it: $2 as WxH+X+Y, or "") into $3.txt, three times its
# size; the inputs, small text among frames and arrows, six times, with more contrast.
read_picture() {
  local picture=$1 crop=$2 out=$3 scale=(-resize 300%) languages=rus
  [[ $out != *inputs* ]] || scale=(-resize 600% -level 10%,90%)
  # The blocks' names hold a Latin D, which the Russian data alone reads as a figure.
  [[ $out != *block-list* && $out != *comparison* ]] || languages=rus+eng
  if [ -n "$crop" ]; then
    convert "$picture" -crop "$crop" +repage "$out-part.png"
  else
    cp "$picture" "$out-part.png"
  fi
  convert "$out-part.png" -colorspace Gray -filter Lanczos "${scale[@]}" "$out.png"
  tesseract "$out.png" "$out" -l "$languages" --psm 6 >/dev/null 2>&1
  [ -z "${BLOCKCALC_KEEP_SHOTS:-}" ] || cp "$out.png" "$BLOCKCALC_KEEP_SHOTS/$(basename "$out").png"
}
# Each line of $1 must have a line of $2 (OCR's text) that says nearly the same and holds the
# same digits: a glyph that loses a stroke turns 6 into 5 or П into Т. With "words" as $4,
# each of its words must be found in that line as a word of its own, in order, numbers to the
# digit: a glyph that loses its left column runs two words into one or splits one in two.
# (Words OCR makes of a list's arrow or a frame between them do not count.) $3 names what was
# read.
matches() {
  python3 - "$@" <<'PY'
import difflib, re, sys
expected = [l.strip() for l in open(sys.argv[1], encoding="utf-8") if l.strip()]
read = [l.strip() for l in open(sys.argv[2], encoding="utf-8") if l.strip()]
what, words = sys.argv[3], len(sys.argv) > 4 and sys.argv[4] == "words"
# Letters OCR reads in the other script's look-alike; the multiplication sign of the block
# names as whatever cross it takes it for.
same = str.maketrans("aceopxyABCEHKMOPTX", "асеорхуАВСЕНКМОРТХ")
def norm(s):
    s = re.sub(r"(?<=\d)\s*[*хx×'`]\s*(?=\d)", "*", s.translate(same))
    # The Latin D of a density, which the Russian data knows only as a look-alike.
    s = re.sub(r"\([0ОOДD](?=\d{3}\))", "(D", s)
    return re.sub(r"\s+", " ", s).lower()
def digits(s):
    # A value's first figure 0 is read as the letter О at times ("0 р" as "Ор").
    return re.sub(r"[^0-9]", "", re.sub(r"(:\s*)[ОоOo]", r"\g<1>0", norm(s)))
def ratio(a, b):
    return difflib.SequenceMatcher(None, norm(a), norm(b)).ratio()
def same_word(want, got):
    if digits(want):
        return digits(want) == digits(got) and ratio(want, got) >= 0.5
    return ratio(want, got) >= (0.6 if len(want) <= 2 else 0.75)
def word_for_word(line, best):
    got, at = norm(best).split(" "), 0
    for word in norm(line).split(" "):
        found = next((k for k in range(at, len(got)) if same_word(word, got[k])), None)
        if found is None:
            return False
        at = found + 1
    return True
bad = 0
for line in expected:
    # A row of the comparison goes on with its numbers: its start counts.
    n = len(line.split())
    candidates = read + [" ".join(r.split()[:n]) for r in read]
    best = max(candidates, key=lambda r: ratio(line, r), default="")
    if words:
        ok = ratio(line, best) >= 0.8 and word_for_word(line, best)
    else:
        ok = ratio(line, best) >= 0.85 and digits(line) == digits(best)[:len(digits(line))]
    if not ok:
        bad += 1
        print(f"  {what}: «{line}» read as «{best}» ({ratio(line, best):.2f})")
sys.exit(1 if bad else 0)
PY
}

# The column of inputs once the building is typed and the block picked: each label with what
# stands beside it.
cat >"$work/inputs.txt" <<'EOF'
Периметр ограждающих конструкций
Длина строения 10 м
Ширина строения 12,5 м
Высота конструкции по углам 2,7 м
Ввести общую площадь
Длина 600 мм
Ширина 300 мм
Высота 300 мм
Вес 26 кг
Цена 0 р
Толщина стен 0,5 бл.
Толщина раствора в кладке 10 мм
Кладочная сетка Через 5 рядов
Фронтоны
Количество фронтонов 0 шт
Оконные проемы
Количество окон 0 шт
Дверные проемы
Количество дверей 0 шт
EOF
# The catalogue, as the block list and the comparison name its blocks.
cat >"$work/blocks.txt" <<'EOF'
600*100*300 (D400)
600*100*300 (D500)
600*200*300 (D400)
600*200*300 (D500)
600*200*300 (D600)
600*300*300 (D300)
600*300*300 (D400)
600*300*300 (D500)
600*400*300 (D300)
600*400*300 (D400)
600*400*300 (D500)
EOF

# 1: standard smoothing, grey; 2: ClearType.
for smoothing in 1 2; do
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d "$smoothing" \
    /f >/dev/null 2>&1
  (cd "$work" && exec "$wine" blockcalc.exe >/dev/null 2>&1) &
  app_pid=$!
  window=$(wait_window '^Калькулятор полистиролбетонных блоков') || fail "the window did not open"
  settled "$window" || fail "the window is never still"
  press "$window" ctrl+a
  type_text "$window" 10
  press "$window" Tab ctrl+a
  type_text "$window" 12,5
  press "$window" Tab ctrl+a
  type_text "$window" 2,7
  press "$window" Return
  settled "$window" || fail "the window is never still after Enter"
  import -window "$window" "$work/window-$smoothing.png"
  # The report box: right of the 389-pixel column, 567 pixels of client area below the menu
  # bar, 5-pixel margins, the scroll bar cut off.
  read -r width height < <(identify -format '%w %h\n' "$work/window-$smoothing.png")
  top=$((height - 567 + 5))
  read_picture "$work/window-$smoothing.png" "$((width - 389 - 5 - 20))x$((567 - 10))+389+$top" \
    "$work/report-smoothing-$smoothing"

  # The block list, seven items down from the start's: 600*300*300 (D500), which fills the
  # block fields. From the corner height: the check box, then the list.
  press "$window" Tab Tab
  press "$window" Down Down Down Down Down Down Down
  settled "$window" || fail "the window is never still after the block was picked"
  import -window "$window" "$work/inputs-$smoothing.png"
  read_picture "$work/inputs-$smoothing.png" "389x$height+0+0" "$work/inputs-smoothing-$smoothing"

  # The list's pop-up, a window of its own.
  before=$(shown_windows)
  press "$window" alt+Down
  popup=$(wait_new_window "$before") || fail "smoothing $smoothing: the block list did not open"
  settled "$popup" || true
  import -window "$popup" "$work/popup-$smoothing.png"
  read_picture "$work/popup-$smoothing.png" "" "$work/block-list-smoothing-$smoothing"
  press "$window" Escape

  # The comparison window.
  press "$window" ctrl+b
  comparison=$(wait_window '^Сравнение блоков') || fail "smoothing $smoothing: no comparison window"
  settled "$comparison" || true
  import -window "$comparison" "$work/comparison-$smoothing.png"
  read_picture "$work/comparison-$smoothing.png" "" "$work/comparison-smoothing-$smoothing"

  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  for _ in $(seq 100); do
    [ -z "$(visible '^Калькулятор полистиролбетонных блоков')" ] && break
    sleep 0.1
  done

  bad=
  matches "$expected" "$work/report-smoothing-$smoothing.txt" "smoothing $smoothing, report" ||
    bad+=" the report box,"
  matches "$work/inputs.txt" "$work/inputs-smoothing-$smoothing.txt" "smoothing $smoothing, inputs" words ||
    bad+=" the inputs,"
  matches "$work/blocks.txt" "$work/block-list-smoothing-$smoothing.txt" "smoothing $smoothing, block list" words ||
    bad+=" the block list,"
  matches "$work/blocks.txt" "$work/comparison-smoothing-$smoothing.txt" "smoothing $smoothing, comparison" words ||
    bad+=" the comparison,"
  [ -z "$bad" ] || fail "smoothing $smoothing: not drawn whole in${bad%,}"
  echo "smoothing $smoothing: the report, the inputs, the block list and the comparison read back"
done
echo "PASS: every window draws its texts whole under standard smoothing and ClearType"
