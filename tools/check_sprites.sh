#!/usr/bin/env bash
# Checks the sprite catalogue: every picture exists and parses as SVG, every emoji
# copy is named by a sprite, and every sprite name written in docs/CONTENT.md's
# tables has a catalogue entry.
# Run from anywhere; needs python3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

python3 - "$root" <<'PY'
import json, os, re, sys
import xml.etree.ElementTree as ET

root = sys.argv[1]
assets = os.path.join(root, "assets")
twemoji = os.path.join(assets, "emoji")
problems = []

with open(os.path.join(assets, "sprites.json"), encoding="utf-8") as f:
    sprites = json.load(f)["sprites"]

if not os.path.isdir(twemoji):
    problems.append(f"{twemoji} is missing: run tools/copy_emoji.sh")

for name, entry in sorted(sprites.items()):
    kinds = [k for k in ("file", "twemoji") if k in entry]
    if len(kinds) != 1 or len(entry) != 1:
        problems.append(f"{name}: needs exactly one of \"file\" or \"twemoji\", has {sorted(entry)}")
        continue
    if "file" in entry:
        path = os.path.join(assets, entry["file"])
    else:
        path = os.path.join(twemoji, entry["twemoji"] + ".svg")
    if not os.path.isfile(path):
        problems.append(f"{name}: {path} does not exist")
        continue
    try:
        tag = ET.parse(path).getroot().tag
    except ET.ParseError as e:
        problems.append(f"{name}: {path} is not well-formed XML ({e})")
        continue
    if tag.rsplit("}", 1)[-1] != "svg":
        problems.append(f"{name}: {path} has root <{tag}>, not <svg>")

# The copies hold only what the catalogue names: tools/copy_emoji.sh removes any other.
if os.path.isdir(twemoji):
    used = {e["twemoji"] for e in sprites.values() if "twemoji" in e}
    for pic in sorted(os.listdir(twemoji)):
        if pic.endswith(".svg") and pic[:-4] not in used:
            problems.append(f"{os.path.join(twemoji, pic)}: no sprite names it (tools/copy_emoji.sh drops it)")

# Sprite names in the content tables are the backticked lower-case words of table rows.
content = os.path.join(root, "docs", "CONTENT.md")
named = set()
with open(content, encoding="utf-8") as f:
    for line in f:
        if line.lstrip().startswith("|"):
            named.update(re.findall(r"`([a-z][a-z0-9_]*)`", line))
for name in sorted(named - set(sprites)):
    problems.append(f"{name}: named in docs/CONTENT.md but not in assets/sprites.json")

for p in problems:
    print("check_sprites:", p, file=sys.stderr)
print(f"check_sprites: {len(sprites)} sprites, {len(named)} named in CONTENT.md, {len(problems)} problems")
sys.exit(1 if problems else 0)
PY
