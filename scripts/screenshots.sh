#!/usr/bin/env bash
# Makes the README's screenshots: the real window under Xvfb, driven by the keyboard and the
# mouse as a user would, photographed with ImageMagick's import.
# Needs: a build in ./build (./scripts/run.sh makes it), xvfb, xdotool, imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."

out=docs
app=./build/blockcalc
mkdir -p "$out"

. scripts/xvfb.sh
start_xvfb
trap 'kill ${app_pid:-} "$xvfb" 2>/dev/null || true' EXIT

# Starts the program afresh (stopping the one before, if any) and focuses its window.
start_app() {
  if [ -n "${app_pid:-}" ]; then
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
  fi
  "$app" >/dev/null 2>&1 &
  app_pid=$!
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'Калькулятор' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
  sleep 0.5
}
start_app

# Without a window manager the window has no frame: its client area is the picture.
shot() { import -window "$window" "$out/$1"; }
shot window-open.png

key() { xdotool key --window "$window" --delay 30 "$@"; }
type_text() { xdotool type --window "$window" --delay 30 "$1"; }

# From the first field: thirteen tabs to the gable count, then two gables of 8 x 2.5 m,
# three windows of the first preset size and one door of the first preset size.
key $(printf 'Tab %.0s' $(seq 13))
key ctrl+a; type_text 2
key Tab; key ctrl+a; type_text 8
key Tab; key ctrl+a; type_text 2,5
key Tab Tab
key ctrl+a; type_text 3
key Tab Down
key Tab Tab Tab Tab
key ctrl+a; type_text 1
key Tab Down
key Return
sleep 0.5
shot window-report.png

# The report box's menu, over a line picked with a triple click. The menu is a window of its
# own, so the picture is taken from the screen, cut to the calculator's window.
eval "$(xdotool getwindowgeometry --shell "$window")"
line_x=$((X + 520)) line_y=$((Y + 180))
xdotool mousemove "$line_x" "$line_y" click --repeat 3 --delay 80 1
sleep 0.3
xdotool click 3
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/window-menu.png"
xdotool key Escape
sleep 0.3

# The menu bar's "Файл", opened with a click on its title, over the same estimate.
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 20)) $((Y + 8)) click 1
sleep 0.5
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/window-file-menu.png"
xdotool key Escape
sleep 0.3

# "Сравнение блоков" for the same house, opened with Ctrl+B, sorted by the load on the
# foundation with a click on its heading.
xdotool windowfocus --sync "$window"
# Typed, not sent to the window: a Ctrl sent with a key to a window stays held for Qt.
xdotool key ctrl+b
compare=
for _ in $(seq 100); do
  compare=$(xdotool search --onlyvisible --name 'Сравнение блоков' 2>/dev/null | head -n 1 || true)
  [ -n "$compare" ] && break
  sleep 0.05
done
[ -n "$compare" ] || { echo "the comparison did not appear" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$compare")"
xdotool mousemove $((X + WIDTH - 70)) $((Y + 60)) click 1
sleep 0.5
import -window "$compare" "$out/window-compare.png"

# The user's guide, opened with F1, which every window of the program takes.
xdotool windowfocus --sync "$compare"
xdotool key F1
guide=
for _ in $(seq 100); do
  guide=$(xdotool search --onlyvisible --name 'Руководство' 2>/dev/null | head -n 1 || true)
  [ -n "$guide" ] && break
  sleep 0.05
done
[ -n "$guide" ] || { echo "the guide did not appear" >&2; exit 1; }
sleep 0.5
import -window "$guide" "$out/window-guide.png"

# "Что купить" for the typical house that the order sheet's tests work out by hand: 10 x 8 x 3 m,
# two gables of 8 x 2.5 m, six windows of the first preset size, two doors of the third, the
# catalogue's 600*300*300 (D500) on a 5 mm joint, in a window started afresh; opened with
# Ctrl+L, a price typed for every line into its settings.
start_app
key ctrl+a; type_text 10
key Tab; key ctrl+a; type_text 8
key Tab; key ctrl+a; type_text 3
# The block list, seven items down to 600*300*300 (D500); the joint two up to 5 mm.
key Tab Tab
key $(printf 'Down %.0s' $(seq 7))
key $(printf 'Tab %.0s' $(seq 7))
key Up Up
key Tab Tab
key ctrl+a; type_text 2
key Tab; key ctrl+a; type_text 8
key Tab; key ctrl+a; type_text 2,5
key Tab Tab
key ctrl+a; type_text 6
key Tab Down
key Tab Tab Tab Tab
key ctrl+a; type_text 2
key Tab Down Down Down
xdotool key ctrl+l
order=
for _ in $(seq 100); do
  order=$(xdotool search --onlyvisible --name '^Что купить$' 2>/dev/null | head -n 1 || true)
  [ -n "$order" ] && break
  sleep 0.05
done
[ -n "$order" ] || { echo "the order sheet did not appear" >&2; exit 1; }
sleep 0.5
# From the sheet's table into the settings, field by field in the sheet's order: the blocks'
# price per m³, the pallet's deposit, the bag, the roll, the lintel, the trip.
window=$order
key $(printf 'Tab %.0s' $(seq 5)); key Down
key Tab; type_text "4 500"
key Tab; type_text 250
key $(printf 'Tab %.0s' $(seq 7)); type_text 450
key $(printf 'Tab %.0s' $(seq 4)); type_text "1 200"
key $(printf 'Tab %.0s' $(seq 6)); type_text "1 250"
key $(printf 'Tab %.0s' $(seq 4)); type_text "9 000"
sleep 0.5
import -window "$order" "$out/window-order.png"
echo "written: $out/window-open.png $out/window-report.png $out/window-menu.png" \
  "$out/window-file-menu.png $out/window-compare.png $out/window-guide.png" \
  "$out/window-order.png"
