#!/bin/sh
# The desktop window against a bare SDL2 program drawing the same pictures
# and texts, both under Xvfb with SDL's software renderer:
#   bench/sdl_window.sh [ASSETS_DIR [SCENE_INDEX]]
# Default: the game's play scene (assets/, build index 1).
set -eu
REPO=$(cd "$(dirname "$0")/.." && pwd)
OUT=${BUILD:-/work/build-sdl}/bench-release
ASSETS=${1:-$REPO/assets}
SCENE=${2:-1}
SECONDS_EACH=10

cmake -S "$REPO" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_SANITIZE=OFF -DTT_SDL=ON -DTT_BENCH=OFF >/dev/null
ninja -C "$OUT" tomato-table >/dev/null
g++ -O2 -std=c++20 -DTT_SDL_BARE_PROGRAM "$REPO/bench/sdl_bare.cpp" -o "$OUT/sdl_bare" \
  $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
FONT=${TT_FONT:-$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')}

# Sprite names to picture files, as the game's catalogue reads them.
python3 - "$ASSETS" "$OUT/sprites-files.json" <<'PY'
import json, os, sys
assets, out = sys.argv[1], sys.argv[2]
tw = os.path.join(assets, "emoji")
m = {}
for name, e in json.load(open(os.path.join(assets, "sprites.json")))["sprites"].items():
    m[name] = os.path.join(assets, e["file"]) if "file" in e else os.path.join(tw, e["twemoji"] + ".svg")
json.dump(m, open(out, "w"))
PY

export SDL_RENDER_DRIVER=software TT_REPORT_TIMING=1 OUT ASSETS SCENE SECONDS_EACH FONT
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  run() { name=$1; shift; timeout -s TERM $SECONDS_EACH "$@" 2>&1 | grep "^timing:" | sed "s/^timing:/$name/"; }
  STORE=$(mktemp -d)/store.txt
  TT_DUMP_DRAWLIST=$OUT/drawlist.json run game_idle "$OUT/tomato-table" --assets "$ASSETS" --scene $SCENE --no-host --store $STORE
  TT_FORCE_REDRAW=1 run game_60fps "$OUT/tomato-table" --assets "$ASSETS" --scene $SCENE --no-host --store $STORE
  run bare_idle "$OUT/sdl_bare" "$OUT/drawlist.json" "$OUT/sprites-files.json" "$FONT"
  run bare_60fps "$OUT/sdl_bare" "$OUT/drawlist.json" "$OUT/sprites-files.json" "$FONT" --animate
' > "$OUT/sdl_window.txt"

python3 - "$OUT/sdl_window.txt" "$SECONDS_EACH" <<'PY'
import sys
rows = {}
for line in open(sys.argv[1]):
    name, *kv = line.split()
    rows[name] = {k: float(v) for k, v in (p.split("=") for p in kv)}
secs = float(sys.argv[2])
def per_frame(r): return 1000 * r["cpu_s"] / max(1, r["frames"])
m = [
    ("CPU per frame at 60 fps (ms)", per_frame(rows["game_60fps"]), per_frame(rows["bare_60fps"])),
    ("CPU over %gs idle (ms)" % secs, 1000 * rows["game_idle"]["cpu_s"], 1000 * rows["bare_idle"]["cpu_s"]),
    ("start to first presented frame (ms)", rows["game_idle"]["first_present_ms"], rows["bare_idle"]["first_present_ms"]),
    ("peak memory (MiB)", rows["game_60fps"]["maxrss_kb"] / 1024, rows["bare_60fps"]["maxrss_kb"] / 1024),
]
print("| measure | game window | bare SDL2 | ratio |")
print("|---|---:|---:|---:|")
for name, g, b in m:
    print("| %s | %.2f | %.2f | %.2f |" % (name, g, b, g / b if b else float("nan")))
print("frames drawn: game 60 fps run %d, game idle run %d, bare 60 fps run %d" %
      (rows["game_60fps"]["frames"], rows["game_idle"]["frames"], rows["bare_60fps"]["frames"]))
PY
