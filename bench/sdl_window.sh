#!/bin/sh
# The desktop window against two peers drawing the same scene (17 pictures,
# the CJK labels, a typed paragraph), under one Xvfb, on both renderers:
#   bench/sdl_window.sh [RUNS]        (default 5 paired runs)
# Peers: the bare SDL2 program bench/sdl_bare.cpp and a LÖVE scene
# (bench/love/, Debian packages love and librsvg2-bin, installed here when
# missing). Each round runs every program once, in turn, so a ratio pairs
# runs made at the same moment; the table gives the minimum and median.
set -eu
REPO=$(cd "$(dirname "$0")/.." && pwd)
OUT=${BUILD:-/work/build-sdl}/bench-release
RUNS=${1:-5}
TYPE_SECONDS=${TYPE_SECONDS:-4}
IDLE_SECONDS=${IDLE_SECONDS:-10}
# Clicks per program and round, each 0.7 s after the last.
CLICKS=${CLICKS:-5}
# The table has dealt and the tomato has typed its request by then.
REST_MARK=${REST_MARK:-8}

for tool in love rsvg-convert; do
  command -v $tool >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends love librsvg2-bin >/dev/null
done
cmake -S "$REPO" -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_SANITIZE=OFF -DTT_SDL=ON -DTT_BENCH=OFF >/dev/null
ninja -C "$OUT" tomato-table >/dev/null
g++ -O2 -std=c++20 -DTT_SDL_BARE_PROGRAM "$REPO/bench/sdl_bare.cpp" -o "$OUT/sdl_bare" \
  $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)
[ -e /usr/include/X11/extensions/XTest.h ] || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends libxtst-dev >/dev/null
g++ -O2 -std=c++20 -DTT_CLICK_LATENCY_PROGRAM "$REPO/bench/click_latency.cpp" -o "$OUT/click_latency" -lX11 -lXtst
FONT=${TT_FONT:-$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')}
ASSETS=$REPO/assets
STORE=$(mktemp -d)
export OUT ASSETS FONT STORE RUNS TYPE_SECONDS IDLE_SECONDS REST_MARK CLICKS REPO
export TT_REPORT_TIMING=1 SDL_AUDIODRIVER=dummy

xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  set -eu
  run() { name=$1; secs=$2; shift 2; timeout -s TERM $secs "$@" 2>&1 | grep "^timing:" | sed "s/^timing:/$name/"; }
  # Click to first changed pixel: the program up for 3 s, then CLICKS clicks on
  # the sound button of the start screen (the peers answer a click with a mark there).
  click() { name=$1; title=$2; shift 2; "$@" >/dev/null 2>&1 & pid=$!; sleep 3
            "$OUT/click_latency" "$title" 75 50 $CLICKS | sed "s/^/$name /"; kill $pid; wait $pid 2>/dev/null || true; }
  # The scene: the play scene as it stands once the greeting is typed.
  TT_DUMP_DRAWLIST=$OUT/drawlist.json SDL_RENDER_DRIVER=software timeout -s TERM 8 \
    "$OUT/tomato-table" --assets "$ASSETS" --scene 1 --no-host --store $STORE/dump.txt --renderer software >/dev/null 2>&1 || true
  python3 "$REPO/bench/peer_scene.py" "$ASSETS" "$OUT/drawlist.json" "$FONT" "$OUT/peer"
  # That first start found the font through fontconfig and remembered it in
  # $STORE/settings.txt, as the first start on a machine does; every run below starts
  # as the next ones do (the peers are handed their font file). Each run
  # starts on a fresh store.
  for i in $(seq $RUNS); do
    for r in software opengl; do
      rm -f $STORE/store.txt
      run "game_type_$r" $TYPE_SECONDS "$OUT/tomato-table" --assets "$ASSETS" --scene 1 --no-host --store $STORE/store.txt --renderer $r
      SDL_RENDER_DRIVER=$r run "bare_type_$r" $TYPE_SECONDS "$OUT/sdl_bare" "$OUT/drawlist.json" "$OUT/peer/sprites-files.json" "$FONT" --animate
      rm -f $STORE/store.txt
      run "game_idle_$r" $IDLE_SECONDS "$OUT/tomato-table" --assets "$ASSETS" --scene 0 --no-host --store $STORE/store.txt --renderer $r
      # The same without its music, whose mixing is all the game does there.
      rm -f $STORE/store.txt $STORE/settings.txt
      run "game_idle_mute_$r" $IDLE_SECONDS "$OUT/tomato-table" --assets "$ASSETS" --scene 0 --no-host --store $STORE/store.txt --renderer $r --mute
      # A dealt table while the tomato waits: CPU from REST_MARK seconds on, with and without music.
      for m in "" --mute; do
        rm -f $STORE/store.txt $STORE/settings.txt
        run "game_rest${m:+_mute}_$r" $((REST_MARK + IDLE_SECONDS)) env TT_CPU_MARK_S=$REST_MARK "$OUT/tomato-table" \
          --assets "$ASSETS" --scene 1 --no-host --store $STORE/store.txt --renderer $r $m
      done
      SDL_RENDER_DRIVER=$r run "bare_every_$r" $IDLE_SECONDS "$OUT/sdl_bare" "$OUT/drawlist.json" "$OUT/peer/sprites-files.json" "$FONT" --animate
    done
    for r in software opengl; do
      rm -f $STORE/store.txt
      click "click_game_$r" "Tomato Table" "$OUT/tomato-table" --assets "$ASSETS" --no-host --store $STORE/store.txt --renderer $r
      SDL_RENDER_DRIVER=$r click "click_bare_$r" bare "$OUT/sdl_bare" "$OUT/drawlist.json" "$OUT/peer/sprites-files.json" "$FONT" --animate
    done
    click click_love_opengl peer love "$REPO/bench/love" "$OUT/peer/scene.lua" 0
    run love_type_opengl $TYPE_SECONDS love "$REPO/bench/love" "$OUT/peer/scene.lua" "$(date +%s%N)"
    run love_every_opengl $IDLE_SECONDS love "$REPO/bench/love" "$OUT/peer/scene.lua" "$(date +%s%N)"
  done
' > "$OUT/sdl_window.txt"
TT_TIMING_LOG="$OUT/sdl_window.txt" python3 "$REPO/bench/window_table.py"
