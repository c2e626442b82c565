#!/bin/sh
# Instructions per headless play frame (callgrind), from a build with TT_BENCH:
#   bench/frame_instr.sh BUILD_DIR [FRAMES]
# prints the headless frame (no draw list) and the frame with its draw list.
set -eu
BIN=$1/bench/tt_frame_instr
N=${2:-1000}
OUT=$(mktemp)
count() {
  valgrind --tool=callgrind --callgrind-out-file="$OUT" --toggle-collect=tt_measured_frames "$BIN" "$N" "$@" >/dev/null 2>&1
  callgrind_annotate "$OUT" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'
}
IR=$(count)
IRD=$(count --draw)
rm -f "$OUT"
echo "headless frame: $((IR / N)) instructions ($IR over $N frames)"
echo "frame with its draw list: $((IRD / N)) instructions ($IRD over $N frames)"
