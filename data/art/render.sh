#!/usr/bin/env bash
# Renders the splash picture and the application icon's PNG sizes from their SVG sources.
# Usage: data/art/render.sh   (needs rsvg-convert, Debian librsvg2-bin)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rsvg-convert "$here/splash.svg" -o "$here/../Splash/tallivorn-splash.png"
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" "$here/../icons/tallivorn.svg" -o "$here/tallivorn-$size.png"
done
