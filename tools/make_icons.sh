#!/usr/bin/env bash
# Renders the game's icon (assets/art/icon.svg) into the PNG sizes the
# desktop installs and the ones the web page's manifest names (192 and 512,
# and a maskable 512: the tomato inside the middle 80 % on the page's
# background colour, so a launcher may cut any shape out of it). A developer
# runs this when the icon changes and commits the PNGs; needs rsvg-convert
# (Debian librsvg2-bin), or else renders with chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
icon="$root/assets/art/icon.svg"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# render SVG PX OUT
render() {
    if command -v rsvg-convert >/dev/null; then
        rsvg-convert -w "$2" -h "$2" "$1" -o "$3"
        return
    fi
    # chromium draws the picture at its own size into a window of that size.
    local page="$tmp/page.html"
    printf '<html><body style="margin:0"><img src="file://%s" width="%s" height="%s" style="display:block"></body></html>' \
        "$1" "$2" "$2" >"$page"
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --default-background-color=00000000 \
        --window-size="$2,$2" --screenshot="$3" "file://$page" >/dev/null 2>&1
}

for px in 32 48 64 128 256 192 512; do
    mkdir -p "$root/data/icons/$px"
    render "$icon" "$px" "$root/data/icons/$px/tomato-table.png"
done
# The maskable one: the icon at 80 % on the page's background.
inner="$(sed -n 's/.*viewBox="\([^"]*\)".*/\1/p' "$icon" | head -1)"
{
    echo '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="512" height="512" viewBox="0 0 512 512">'
    echo '<rect width="512" height="512" fill="#f6e3c4"/>'
    echo "<svg x=\"51.2\" y=\"51.2\" width=\"409.6\" height=\"409.6\" viewBox=\"$inner\">"
    sed -e '1{/<?xml/d}' -e 's/<svg[^>]*>//' -e 's#</svg>##' "$icon"
    echo '</svg></svg>'
} >"$tmp/maskable.svg"
mkdir -p "$root/data/icons/maskable"
render "$tmp/maskable.svg" 512 "$root/data/icons/maskable/tomato-table.png"
echo "make_icons: 32 48 64 128 256 192 512 and maskable 512 in $root/data/icons"
