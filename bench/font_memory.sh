#!/usr/bin/env bash
# Peak memory of the window against the bare program (bench/sdl_bare.cpp,
# which opens the same font with TTF_OpenFont and types the paragraph), on
# the software renderer under Xvfb, muted:
#   bash bench/font_memory.sh RUNS GAME [GAME...]
# Each GAME is a release tomato-table (say, one built before a change and
# one after); a round runs every GAME on the start screen and on the play
# scene, 4 s each, and the bare program, in an order that turns round by
# round. Prints one line a run: "NAME SCENE maxrss_kb".
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" != --in-display ]; then
  RUNS=$1; shift
  OUT=$(mktemp -d)
  trap 'rm -rf "$OUT"' EXIT
  g++ -O2 -std=c++20 -DTT_SDL_BARE_PROGRAM "$REPO/bench/sdl_bare.cpp" -o "$OUT/sdl_bare" \
    $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
  export OUT RUNS REPO FONT=${TT_FONT:-$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')}
  export TT_REPORT_TIMING=1 SDL_AUDIODRIVER=dummy
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-display "$@"
fi
shift
# maxrss NAME SCENE COMMAND...: the command up for 4 s, then SIGTERM; its own peak.
maxrss() {
  local name=$1 scene=$2; shift 2
  "$@" >"$OUT/run.log" 2>&1 & local pid=$!
  sleep 4
  kill -TERM $pid; wait $pid || true
  echo "$name $scene $(sed -n 's/^timing: .*maxrss_kb=\([0-9]*\).*/\1/p' "$OUT/run.log")"
}
# The bare program's scene: the play scene's draw list once the greeting is typed.
TT_DUMP_DRAWLIST=$OUT/drawlist.json timeout -s TERM 8 \
  "$1" --assets "$REPO/assets" --scene 1 --no-host --store "$OUT/dump.txt" --renderer software >/dev/null 2>&1 || true
runs=()
for scene in 0 1; do
  i=0
  for game in "$@"; do
    i=$((i + 1))
    runs+=("rm -f $OUT/store.txt; maxrss game$i $scene $game --assets $REPO/assets --no-host --store $OUT/store.txt --scene $scene --renderer software --mute")
  done
done
runs+=("maxrss bare 1 $OUT/sdl_bare --assets $REPO/assets --drawlist $OUT/drawlist.json --font $FONT --renderer software --mode every")
for round in $(seq "$RUNS"); do
  n=${#runs[@]}
  for k in $(seq 0 $((n - 1))); do eval "${runs[$(( (k + round) % n ))]}"; done
done
