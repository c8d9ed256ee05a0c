#!/usr/bin/env bash
# Renders the application icon app/icons/blockcalc.svg into the Windows icon
# app/windows/blockcalc.ico (16, 32, 48 and 256 pixels). The .ico is committed, so the build
# needs neither tool; run this again after changing the SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pngs=()
for size in 16 32 48 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$work/$size.png" app/icons/blockcalc.svg
  pngs+=("$work/$size.png")
done
convert "${pngs[@]}" app/windows/blockcalc.ico
echo "app/windows/blockcalc.ico"
