#!/usr/bin/env bash
# Renders the application icon icons/blockcalc.svg into
#   icons/png/blockcalc-<size>.png (16, 24, 32, 48, 64 and 128 pixels): the window's icon,
#     compiled into the program as a Qt resource. Qt reads PNG everywhere, while SVG needs a
#     module that neither Debian's default install nor our Windows Qt has. No 256: on X11
#     every size goes to the window system as the window opens, and that one alone would
#     cost the start more time than all the smaller ones together.
#   desktop/app/windows/blockcalc.ico (16, 32, 48 and 256 pixels): the Windows executable's icon.
#   icons/png/blockcalc-192.png and -512.png: the page's icons for installing it as an app (a
#     phone's home screen wants PNGs of these sizes beside the SVG).
# Both are committed, so the build needs neither tool; run this again after changing the SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() {
  rsvg-convert --width "$1" --height "$1" --format png --output "$2" icons/blockcalc.svg
}

mkdir -p icons/png
for size in 16 24 32 48 64 128; do
  render "$size" "$work/$size.png"
  # Without ImageMagick's time stamps, so an unchanged SVG gives byte-identical files.
  convert "$work/$size.png" -strip "png32:icons/png/blockcalc-$size.png"
  echo "icons/png/blockcalc-$size.png"
done

for size in 192 512; do
  render "$size" "$work/$size.png"
  convert "$work/$size.png" -strip "png32:icons/png/blockcalc-$size.png"
  echo "icons/png/blockcalc-$size.png"
done

render 256 "$work/256.png"
pngs=()
for size in 16 32 48 256; do pngs+=("$work/$size.png"); done
convert "${pngs[@]}" desktop/app/windows/blockcalc.ico
echo "desktop/app/windows/blockcalc.ico"
