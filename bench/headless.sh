#!/usr/bin/env bash
# The headless figures, from a Release build:
#   bash bench/headless.sh [RUNS]      (default 5 runs)
# - GAMES whole `perfect` bot games (seeds 1 to 20) as a process, RUNS times: game
#   seconds per CPU second (the bot's own summary, and the process's user +
#   system time from /usr/bin/time), with the load average around each run;
# - the instructions of a played frame averaged over that whole game
#   (callgrind on the seed-SEED game, counting inside eng::App::Step only,
#   divided by the game's frames): the start screen, the shop, every level and the endings, not
#   only a frame of a table at rest. Instruction counts do not depend on the
#   machine's load, so one run gives them;
# - the frame counter of bench/frame_instr.sh (a frame at rest, with and
#   without its draw list), and whatever rows it prints besides.
# Prints the rows in the form of bench/README.md's "Headless" section.
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
OUT=${BUILD:-$REPO/build/bench-release}
RUNS=${1:-5}
SEED=${SEED:-1}
# Games a run (seeds SEED, SEED+1, ...): enough CPU for the process clock's 10 ms.
GAMES=${GAMES:-20}
cmake -S "$REPO" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_SANITIZE=OFF -DTT_SDL=ON -DTT_BENCH=ON >/dev/null
ninja -C "$OUT" tomato-sim tt_frame_instr >/dev/null
SIM=$OUT/tomato-sim
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

for i in $(seq "$RUNS"); do
  load=$(cut -d" " -f1 /proc/loadavg)
  /usr/bin/time -f "time cpu_s=%U+%S maxrss_kb=%M" -o "$TMP/time" "$SIM" bot --strategy perfect --seed "$SEED" --games "$GAMES" --quiet >"$TMP/out" 2>&1
  summary=$(grep "game s per CPU s" "$TMP/out")
  echo "bot load=$load $(cat "$TMP/time" | sed 's/^time //') $(sed -E 's/.* ([0-9.]+) game s, ([0-9]+) frames, ([0-9.]+) CPU s, ([0-9.]+) game s per CPU s.*/game_s=\1 frames=\2 bot_cpu_s=\3 rate=\4/' <<<"$summary")"
done >"$TMP/bot.txt"

valgrind --tool=callgrind --callgrind-out-file="$TMP/cg.out" "--toggle-collect=eng::App::Step(*" \
  "$SIM" bot --strategy perfect --seed "$SEED" >"$TMP/cg.txt" 2>&1
ir=$(callgrind_annotate "$TMP/cg.out" | awk '/PROGRAM TOTALS/ && !n++ { gsub(",", "", $1); print $1 }')
frames=$(sed -En 's/.* ([0-9]+) frames, .*/\1/p' "$TMP/cg.txt" | tail -1)
# Where a played frame's instructions go: the largest callees of App::Step.
callgrind_annotate --inclusive=yes "$TMP/cg.out" 2>/dev/null |
  grep -E "PointerRouter::Process|HitTest|App::RunUpdates|App::EndOfFrame|App::LoadSceneNow|WatchedStore::Flush|RunSequences|DrawList" |
  awk "NR <= 8" | sed -E 's/^ *([0-9,]+) \(([0-9.]+)%\) +[^:]*:(.*) \[.*/\3 \2/' >"$TMP/where.txt" || true

python3 - "$TMP/bot.txt" "$ir" "$frames" "$TMP/where.txt" "$GAMES" <<'EOF'
import re, statistics, sys
bot = [dict(p.split("=", 1) for p in line.split()[1:]) for line in open(sys.argv[1])]
ir, frames = int(sys.argv[2]), int(sys.argv[3])
def num(x):
    return "%.0f" % x if x >= 1000 else "%.3g" % x
def cell(v):
    return "%s (%s–%s)" % (num(statistics.median(v)), num(min(v)), num(max(v)))
def name(line):
    what, share = line.rsplit(None, 1)
    return "`%s` %s %%" % (re.sub(r"\((?!anonymous).*", "", what).replace("(anonymous namespace)::", ""), share)
cpu = [sum(float(x) for x in b["cpu_s"].split("+")) for b in bot]
rate = [float(b["game_s"]) / c for b, c in zip(bot, cpu) if c > 0]
loads = [float(b["load"]) for b in bot]
print("Runs: %d, one after another; load average at their starts %.1f–%.1f (median %.1f)." %
      (len(bot), min(loads), max(loads), statistics.median(loads)))
print()
print("| figure | median (min–max) |")
print("|---|---:|")
print("| `perfect` games a run | %s (%s game s, %s frames) |" % (sys.argv[5], bot[0]["game_s"], bot[0]["frames"]))
print("| process CPU s (user + system) | %s |" % cell(cpu))
print("| game s per process CPU s | %s |" % cell(rate))
print("| game s per CPU s, the bot's own count | %s |" % cell([float(b["rate"]) for b in bot]))
print("| peak memory (MiB) | %s |" % cell([float(b["maxrss_kb"]) / 1024 for b in bot]))
print("| instructions a played frame, averaged over the game (inside `App::Step`) | %.1f k (%d over %d frames) |" %
      (ir / frames / 1000, ir, frames))
print()
print("Share of those instructions, inclusive: " + "; ".join(
    name(line) for line in open(sys.argv[4]) if line.strip()))
print()
print("| goal | measured | goal | |")
print("|---|---:|---:|---|")
r = statistics.median(rate)
print("| headless perfect bot, game s per CPU s | %.0f | ≥ 50 000 | %s |" % (r, "met" if r >= 50000 else "missed"))
f = ir / frames
print("| a played headless frame averaged over a bot game | %.1f k instructions | ≤ 6 k | %s |" %
      (f / 1000, "met" if f <= 6000 else "missed"))
EOF
echo
"$REPO/bench/frame_instr.sh" "$OUT"
