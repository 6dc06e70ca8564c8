#!/bin/sh
# Re-render the PNG images from their SVG sources (needs rsvg-convert from librsvg).
set -e
cd "$(dirname "$0")"
rsvg-convert -w 32 -h 32 icon.svg -o icon-32.png
