#!/usr/bin/env bash
# The desktop window against our own small SDL2 programs drawing the same
# scene (bench/sdl_bare.cpp), under one Xvfb, on both renderers a GPU-less
# machine has, each program on the same present path as the game:
#   bash bench/sdl_window.sh [RUNS]        (default 5 paired rounds)
# Each round runs every program once per figure, the game and its peer one
# after the other (the order flips every round), so a ratio pairs runs made
# at the same moment. Writes the timing lines to $OUT/sdl_window.txt and
# prints the table (bench/window_table.py).
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
OUT=${BUILD:-$REPO/build/bench-release}
[ "${1:-}" = --in-display ] || RUNS=${1:-5}
TYPE_SECONDS=${TYPE_SECONDS:-4}
IDLE_SECONDS=${IDLE_SECONDS:-8}
# Clicks per program and round, each 0.7 s after the last.
CLICKS=${CLICKS:-5}
# The table has dealt and the tomato has typed its request by then.
REST_MARK=${REST_MARK:-8}
# The peers type at about the game's pace (29-30 characters in 4 s).
CHAR_MS=${CHAR_MS:-130}

# The runs, inside the display xvfb-run opened (the script runs itself there).
measure() {
  # Run time of all threads of process $1 so far (ns), from the kernel's
  # per-thread accounting: exact, where the programs print milliseconds.
  ran_ns() { cat /proc/$1/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
  # run NAME RENDERER SECONDS FROM COMMAND...: the command up for SECONDS,
  # then SIGTERM. Prints "NAME renderer=... present=gl|framebuffer", its run
  # time from FROM s to the end (from_s, to_s, ran_ms) and its own timing
  # figures. The present path is read off the running process: a GL library
  # mapped into it means its picture went through GL. A program on another
  # path than its renderer asks for stops the whole run.
  run() {
    local name=$1 want=$2 secs=$3 from=$4; shift 4
    local log=$STORE/run.log
    "$@" >"$log" 2>&1 & local pid=$!
    local t0; t0=$(date +%s.%N)
    sleep 1
    local maps present=framebuffer
    maps=$(cat /proc/$pid/maps) || { echo "sdl_window.sh: $name was not running at 1 s" >&2; exit 1; }
    grep -qE "/libGL|/libEGL|_dri\.so|libgallium" <<<"$maps" && present=gl
    sleep "$(awk "BEGIN { print $from - 1 }")"
    local a ta b tb
    a=$(ran_ns $pid); ta=$(date +%s.%N)
    sleep "$(awk "BEGIN { print $secs - $from }")"
    b=$(ran_ns $pid); tb=$(date +%s.%N)
    kill -TERM $pid; wait $pid || true
    local renderer; renderer=$(sed -n "s/^renderer: //p" "$log" | head -1)
    local expect=framebuffer; [ "$want" = software ] || expect=gl
    if [ "$renderer" != "$want" ] || [ "$present" != "$expect" ]; then
      echo "sdl_window.sh: $name ran on renderer \"$renderer\" presenting through $present, not $want through $expect" >&2
      exit 1
    fi
    echo "$name renderer=$renderer present=$present $(awk "BEGIN { printf \"from_s=%.3f to_s=%.3f ran_ms=%.3f\", $ta - $t0, $tb - $t0, ($b - $a) / 1e6 }") $(sed -n "s/^timing: //p" "$log")"
  }
  # click NAME TITLE COMMAND...: the program up for 3 s, then CLICKS clicks on
  # the start screen's text-speed switch, which names the next speed at each
  # click (the peers answer a click with a mark there).
  click() {
    local name=$1 title=$2; shift 2
    "$@" >/dev/null 2>&1 & local pid=$!
    sleep 3
    "$OUT/click_latency" "$title" 75 97 $CLICKS | sed "s/^/$name /"
    kill $pid; wait $pid 2>/dev/null || true
  }
  # Both exec the program, so that in the background $! is its own process.
  bare() { exec "$OUT/sdl_bare" --assets "$ASSETS" --drawlist "$OUT/drawlist.json" --font "$FONT" --char-ms $CHAR_MS "$@"; }
  game() { rm -f $STORE/store.txt; exec "$OUT/tomato-table" --assets "$ASSETS" --no-host --store $STORE/store.txt "$@"; }
  # pair A B: the two in turn, A first on odd rounds, B first on even ones.
  pair() { if [ $((round % 2)) = 1 ]; then eval "$1"; eval "$2"; else eval "$2"; eval "$1"; fi; }
  # The scene: the play scene as it stands once the greeting is typed.
  TT_DUMP_DRAWLIST=$OUT/drawlist.json timeout -s TERM 8 \
    "$OUT/tomato-table" --assets "$ASSETS" --scene 1 --no-host --store $STORE/dump.txt --renderer software >/dev/null 2>&1 || true
  # That first start found the font through fontconfig and remembered it in
  # $STORE/settings.txt, as the first start on a machine does; every run below
  # starts as the next ones do (the peers are handed their font file).
  for round in $(seq $RUNS); do
    echo "load round=$round loadavg=$(cut -d" " -f1 /proc/loadavg)"
    for r in software opengl; do
      # Typing: the game (muted: the peers play no music) against the bare
      # program drawing every frame and against the resting peer.
      pair "run game_type_$r $r $TYPE_SECONDS 1 game --scene 1 --renderer $r --mute" \
           "run every_type_$r $r $TYPE_SECONDS 1 bare --renderer $r --mode every"
      pair "run game_type2_$r $r $TYPE_SECONDS 1 game --scene 1 --renderer $r --mute" \
           "run rest_type_$r $r $TYPE_SECONDS 1 bare --renderer $r --mode rest"
      # At rest: the start screen with its music and muted, a dealt table
      # (CPU from REST_MARK s on) with its music and muted, against the idle loop.
      pair "run game_idle_$r $r $IDLE_SECONDS 1.5 game --scene 0 --renderer $r" \
           "run idle_$r $r $IDLE_SECONDS 1.5 bare --renderer $r --mode idle"
      run game_idle_mute_$r $r $IDLE_SECONDS 1.5 game --scene 0 --renderer $r --mute
      run game_rest_$r $r $((REST_MARK + IDLE_SECONDS)) $REST_MARK env TT_CPU_MARK_S=$REST_MARK "$OUT/tomato-table" \
        --assets "$ASSETS" --no-host --store $STORE/rest.txt --scene 1 --renderer $r
      rm -f $STORE/rest.txt
      run game_rest_mute_$r $r $((REST_MARK + IDLE_SECONDS)) $REST_MARK env TT_CPU_MARK_S=$REST_MARK "$OUT/tomato-table" \
        --assets "$ASSETS" --no-host --store $STORE/rest.txt --scene 1 --renderer $r --mute
      rm -f $STORE/rest.txt
    done
    for r in software opengl; do
      pair "click click_game_$r \"Tomato Table\" game --renderer $r" \
           "click click_every_$r bare bare --renderer $r --mode every"
      click click_now_$r bare bare --renderer $r --mode click
    done
    echo "load round=$round loadavg=$(cut -d" " -f1 /proc/loadavg)"
  done
}
if [ "${1:-}" = --in-display ]; then
  measure
  exit 0
fi

cmake -S "$REPO" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_SANITIZE=OFF -DTT_SDL=ON -DTT_BENCH=ON >/dev/null
ninja -C "$OUT" tomato-table >/dev/null
g++ -O2 -std=c++20 -DTT_SDL_BARE_PROGRAM "$REPO/bench/sdl_bare.cpp" -o "$OUT/sdl_bare" \
  $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
[ -e /usr/include/X11/extensions/XTest.h ] || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libxtst-dev >/dev/null
g++ -O2 -std=c++20 -DTT_CLICK_LATENCY_PROGRAM "$REPO/bench/click_latency.cpp" -o "$OUT/click_latency" -lX11 -lXtst
FONT=${TT_FONT:-$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')}
ASSETS=$REPO/assets
STORE=$(mktemp -d)
trap 'rm -rf "$STORE"' EXIT
export OUT ASSETS FONT STORE RUNS TYPE_SECONDS IDLE_SECONDS REST_MARK CLICKS CHAR_MS REPO
export TT_REPORT_TIMING=1 SDL_AUDIODRIVER=dummy

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --in-display > "$OUT/sdl_window.txt"
TT_TIMING_LOG="$OUT/sdl_window.txt" python3 "$REPO/bench/window_table.py"
