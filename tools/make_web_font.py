#!/usr/bin/env python3
"""Cut the web page's font: Noto Sans CJK SC (Debian's fonts-noto-cjk) down to
the characters the game can show, so every phone draws the same glyphs.

The characters are every one found in the game's text: the scenes, both
catalogues (assets/text), the text
resources, the game's sources, the stand-in host's and the page's own, plus
printable ASCII. A character the game shows only at run time from outside (a host's
mail address) is ASCII and so is covered.
"""
import argparse
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
FAMILY = "Noto Sans CJK SC"
SOURCES = ["assets/scenes/*.json", "assets/text/*.json", "assets/resources/*", "game/**/*.cpp", "game/**/*.h",
           "engine/platform/common/*.cpp", "app/tomato-web/*.cpp", "engine/platform/web/*.js"]


def characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for pattern in SOURCES:
        for path in sorted(root.glob(pattern)):
            if path.is_file():
                chars |= {ch for ch in path.read_text(encoding="utf-8", errors="replace") if ord(ch) >= 0x80}
    # Line ends and replacement marks are never drawn.
    chars -= {"\ufffd", "\ufeff"}
    return chars


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="the .woff2 to write")
    ap.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parent.parent), help="the checkout")
    ap.add_argument("--font", default=FONT)
    args = ap.parse_args()

    collection = TTCollection(args.font)
    fonts = [f for f in collection.fonts if f["name"].getDebugName(1) == FAMILY]
    if not fonts:
        sys.exit(f"make_web_font: {args.font} has no {FAMILY} (is fonts-noto-cjk installed?)")
    font = fonts[0]
    chars = characters(pathlib.Path(args.root))
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    missing = sorted(ch for ch in chars if ord(ch) not in font.getBestCmap())
    font.flavor = "woff2"
    out = pathlib.Path(args.out)
    out.parent.mkdir(parents=True, exist_ok=True)
    font.save(str(out))
    print(f"make_web_font: {len(chars)} characters, {out.stat().st_size // 1024} KB -> {out}")
    if missing:
        print("make_web_font: not in the font (drawn by the browser's own): " + "".join(missing))


if __name__ == "__main__":
    main()
