#!/usr/bin/env python3
"""The peers' scene from the game's dumped draw list (TT_DUMP_DRAWLIST):
sprites-files.json (sprite name to picture file, for the bare program) and,
for the LÖVE scene, scene.lua with its pictures as PNGs at their drawn size.
   peer_scene.py ASSETS DRAWLIST.json FONT OUT_DIR"""
import json
import os
import subprocess
import sys

assets, drawlist, font, out = sys.argv[1:5]
# The bare program opens these paths from wherever it runs: a relative one
# would leave it without pictures (and quick to start) without a word.
assets = os.path.abspath(assets)
os.makedirs(os.path.join(out, "png"), exist_ok=True)
files = {}
for name, e in json.load(open(os.path.join(assets, "sprites.json")))["sprites"].items():
    files[name] = os.path.join(assets, e["file"]) if "file" in e else os.path.join(assets, "emoji", e["twemoji"] + ".svg")
json.dump(files, open(os.path.join(out, "sprites-files.json"), "w"))

SCALE = 0.5  # window pixels per canvas pixel, 540 x 960


def lua(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


rows, typed, longest = [], None, -1
for d in json.load(open(drawlist)):
    r, g, b, a = d["color"]
    x, y = d["center"][0] * SCALE, d["center"][1] * SCALE
    w, h = d["size"][0] * SCALE, d["size"][1] * SCALE
    common = "x=%g, y=%g, w=%g, h=%g, rot=%g, r=%g, g=%g, b=%g, a=%g" % (x, y, w, h, d["rotation"], r, g, b, a)
    if d["text"]:
        if not d["string"]:
            continue
        rows.append("{text=%s, size=%d, %s}" % (lua(d["string"]), max(1, round(d["fontSize"] * SCALE)), common))
        if len(d["string"]) > longest:
            longest, typed = len(d["string"]), len(rows)
    elif d["sprite"] in files:
        png = os.path.join(out, "png", "%s-%dx%d.png" % (d["sprite"], max(1, int(w)), max(1, int(h))))
        if not os.path.exists(png):
            subprocess.run(["rsvg-convert", "-w", str(max(1, int(w))), "-h", str(max(1, int(h))), "-o", png,
                            files[d["sprite"]]], check=True)
        rows.append("{png=%s, %s}" % (lua(png), common))
    else:
        rows.append("{%s}" % common)
with open(os.path.join(out, "scene.lua"), "w") as f:
    f.write("return {\n  font = %s,\n  typed = %s,\n  items = {\n    %s\n  }\n}\n" %
            (lua(font), typed if typed else "nil", ",\n    ".join(rows)))
print(file=sys.stderr, *["peer scene: %d items, %d pictures, typed item %s" % (len(rows), sum("png=" in r for r in rows), typed)])
