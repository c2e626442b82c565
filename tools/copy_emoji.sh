#!/usr/bin/env bash
# Copies the emoji pictures that assets/sprites.json names from the npm package
# @twemoji/svg into assets/emoji/, so the game and its tests need no npm.
# A developer runs this when the set of emoji sprites changes, then commits
# assets/emoji/. Needs node/npm once, for `npm ci`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$root/node_modules/@twemoji/svg"
if [ ! -d "$src" ]; then
    (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
fi
python3 - "$root" "$src" <<'PY'
import json, os, shutil, sys
root, src = sys.argv[1], sys.argv[2]
dst = os.path.join(root, "assets", "emoji")
with open(os.path.join(root, "assets", "sprites.json"), encoding="utf-8") as f:
    sprites = json.load(f)["sprites"]
wanted = sorted({e["twemoji"] for e in sprites.values() if "twemoji" in e})
os.makedirs(dst, exist_ok=True)
for old in os.listdir(dst):
    if old.endswith(".svg") and old[:-4] not in wanted:
        os.remove(os.path.join(dst, old))
for code in wanted:
    shutil.copyfile(os.path.join(src, code + ".svg"), os.path.join(dst, code + ".svg"))
print(f"copy_emoji: {len(wanted)} pictures in {dst}")
PY
