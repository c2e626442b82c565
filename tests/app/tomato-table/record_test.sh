#!/usr/bin/env bash
# A session played in the real window and recorded with --record replays
# headless in tomato-sim to the same state (the recording's own last lines
# check it), and a replay that goes another way fails there.
#   record_test.sh TOMATO_TABLE TOMATO_SIM SCENARIO
# 1. A scripted window session (--script) recorded and replayed.
# 2. A session of real window input (xdotool under Xvfb), with a flag in a
#    host value: a click on the sound switch, Escape for the exit prompt,
#    Return for yes.
# 3. Writes that fail: the recording, a shot.
set -uo pipefail
game=$1 sim=$2 script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
fail() { echo "record_test: $*" >&2; exit 1; }

replays() {  # FILE: the replay passes every line
    local out
    out=$("$sim" "$1" 2>&1) || fail "the replay of $1 failed: $out"$'\n'"$(cat "$1")"
    case "$out" in *" 0 failed"*) ;; *) fail "the replay of $1 did not finish: $out" ;; esac
    grep -q '^expect state ' "$1" || fail "$1 has no state check"
}
diverges() {  # FILE FROM TO: the file with FROM made TO fails its state check
    sed "0,/$2/s//$3/" "$1" > "$work/other.scn"
    local out
    out=$("$sim" "$work/other.scn" 2>&1) && fail "a replay with '$3' for '$2' passed"
    case "$out" in *"expected state "*) ;; *) fail "a replay with '$3' for '$2' did not fail its state check: $out" ;; esac
}

# 1. Scripted.
xvfb-run -a -s '-screen 0 1280x1024x24' "$game" --script "$script" --shots "$work/shots" --record "$work/scripted.scn" \
    > "$work/scripted.out" 2>&1 || fail "the scripted run failed: $(cat "$work/scripted.out")"
grep -q '^down ' "$work/scripted.scn" || fail "no press in the recording: $(cat "$work/scripted.scn")"
replays "$work/scripted.scn"
diverges "$work/scripted.scn" '^seed [0-9]*' 'seed 99'
diverges "$work/scripted.scn" '^down ' '# down '
echo "record_test: scripted session of $(grep -c '' "$work/scripted.scn") lines replays"

# 3. What cannot be written says so, naming the file, and the run fails: a
#    recording on a full disk, a shot whose file is taken, and a shot's name
#    that would leave the shots folder is refused.
in_window() { timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' "$game" "$@" 2>&1; }
out=$(in_window --script "$script" --shots "$work/full-shots" --record /dev/full) \
    && fail "a scripted recording into /dev/full passed: $out"
[[ "$out" == *"/dev/full: cannot write the recording"* ]] || fail "a full disk went unsaid: $out"
mkdir -p "$work/store-full"
out=$(in_window --store "$work/store-full/store.txt" --record /dev/full) && fail "a recording into /dev/full passed: $out"
[[ "$out" == *"tomato-table: /dev/full: cannot write the recording"* ]] || fail "a full disk went unsaid: $out"
[[ "$out" == *"recorded"* ]] && fail "the game said it recorded into /dev/full: $out"
printf 'start\nshot ../escaped\nshot taken\nshot kept\n' > "$work/shots.scn"
mkdir -p "$work/odd-shots/taken.png"
out=$(in_window --script "$work/shots.scn" --shots "$work/odd-shots") && fail "shots that cannot be written passed: $out"
[[ "$out" == *":2: shot ../escaped: \"../escaped\": a shot is named by a plain file name"* ]] \
    || fail "a shot outside its folder was not refused: $out"
[[ "$out" == *":3: shot taken: $work/odd-shots/taken.png: cannot save the screenshot"* ]] \
    || fail "a shot that could not be saved went unsaid: $out"
[ -e "$work/escaped.png" ] && fail "a shot was saved outside its folder"
[ -s "$work/odd-shots/kept.png" ] || fail "the shot after the failing ones was not saved: $out"
echo "record_test: failed writes and a shot outside its folder are said"

# 2. Real input.
if ! command -v xdotool >/dev/null; then
    echo "record_test: no xdotool, the session of real input is skipped"
    exit 0
fi
cat > "$work/session.sh" <<'SESSION'
set -u
game=$1 work=$2
wait_for() {  # PATTERN: a line of the recording, as it is written
    for _ in $(seq 600); do grep -q "$1" "$work/real.scn" 2>/dev/null && return 0; sleep 0.1; done
    echo "session: no '$1' in the recording" >&2; return 1
}
"$game" --store "$work/store/store.txt" --record "$work/real.scn" > "$work/real.out" 2>&1 &
pid=$!
wid=$(xdotool search --sync --name 'Tomato Table' | head -1)
# From the second frame on, what the window reads reaches the game.
wait_for '^start$' || { kill $pid; exit 1; }
# The sound switch sits in the start screen's top left corner (canvas 150, 100).
xdotool mousemove --window "$wid" 75 50 click 1
wait_for '^up ' || { kill $pid; exit 1; }
xdotool key --window "$wid" Escape
wait_for '^key Escape' || { kill $pid; exit 1; }
# The Escape was stepped before the line could be read: the exit prompt is up, and Return says yes.
xdotool key --window "$wid" Return
wait $pid
SESSION
mkdir -p "$work/store"
# The host stand-in hands out an address with a flag in it (a regional-indicator
# pair), which the start screen lays out from its first frame.
printf '{"email": "mail\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3@example.org"}\n' > "$work/store/host.json"
timeout 120 xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/session.sh" "$game" "$work" \
    || fail "the session of real input did not end: $(cat "$work/real.out" 2>/dev/null)"$'\n'"$(cat "$work/real.scn" 2>/dev/null)"
grep -q '^down ' "$work/real.scn" || fail "no press in the recording of real input: $(cat "$work/real.scn")"
grep -q 'recorded' "$work/real.out" || fail "the game did not say where it recorded: $(cat "$work/real.out")"
replays "$work/real.scn"
diverges "$work/real.scn" '^down ' '# down '
echo "record_test: a session of real input replays"
# Every start deals anew: the window draws its seed, it keeps no fixed one.
grep -qx 'seed 20261223' "$work/real.scn" && fail "the window played the engine's default seed"
exit 0
