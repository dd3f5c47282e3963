#!/bin/sh
# Renders the PNG sizes of the icon theme from its scalable drawings (resources/icons/hicolor/
# scalable), for the desktops and window managers that take no SVG. The PNGs are committed; run this
# after changing a drawing. Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
theme="$(dirname "$(readlink -f "$0")")/../resources/icons/hicolor"
for drawing in "$theme"/scalable/*/*.svg; do
  context=$(basename "$(dirname "$drawing")")
  for size in 16 22 24 32 48 64 128 256 512; do
    mkdir -p "$theme/${size}x${size}/$context"
    rsvg-convert -w "$size" -h "$size" "$drawing" -o "$theme/${size}x${size}/$context/$(basename "$drawing" .svg).png"
  done
done
