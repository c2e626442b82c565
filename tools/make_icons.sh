#!/usr/bin/env bash
# Renders the game's icon (assets/art/icon.svg) into the PNG sizes the
# desktop installs. A developer runs this when the icon changes and commits the
# PNGs; needs rsvg-convert (Debian librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for px in 32 48 64 128 256; do
    mkdir -p "$root/data/icons/$px"
    rsvg-convert -w "$px" -h "$px" "$root/assets/art/icon.svg" -o "$root/data/icons/$px/tomato-table.png"
done
echo "make_icons: 32 48 64 128 256 in $root/data/icons"
