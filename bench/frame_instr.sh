#!/bin/sh
# Instructions per headless play frame (callgrind), from a build with TT_BENCH:
#   bench/frame_instr.sh BUILD_DIR [FRAMES]
# prints the headless frame (no draw list), the frame with its draw list, the
# headless frame with 10 000 more pictures at rest on the canvas, and the
# frames of a whole perfect-bot game (tomato-sim, seed 1), averaged: App::Step
# only, the bot's own looking and deciding left out.
set -eu
BIN=$1/bench/tt_frame_instr
SIM=$1/tomato-sim
N=${2:-1000}
OUT=$(mktemp)
total() { callgrind_annotate "$OUT" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'; }
count() {
  valgrind --tool=callgrind --callgrind-out-file="$OUT" --toggle-collect=tt_measured_frames "$BIN" "$N" "$@" >/dev/null 2>&1
  total
}
IR=$(count)
IRD=$(count --draw)
IRP=$(count --pictures 10000)
echo "headless frame: $((IR / N)) instructions ($IR over $N frames)"
echo "frame with its draw list: $((IRD / N)) instructions ($IRD over $N frames)"
echo "headless frame, 10 000 more pictures at rest: $((IRP / N)) instructions ($IRP over $N frames)"
if [ -x "$SIM" ]; then
  FRAMES=$(valgrind --tool=callgrind --callgrind-out-file="$OUT" '--toggle-collect=eng::App::Step(*' \
    "$SIM" bot --strategy perfect --seed 1 2>/dev/null | sed -n 's/.*frames=\([0-9]*\).*/\1/p' | tail -1)
  IRB=$(total)
  echo "perfect-bot game, a frame on average: $((IRB / FRAMES)) instructions ($IRB over $FRAMES frames)"
fi
rm -f "$OUT"
