#!/usr/bin/env bash
# Remakes every sound of the game from nothing but sox's own synthesiser:
# the effects, the tomato's typing voices and the two music loops, as small
# mono Ogg Vorbis files in assets/sounds/, and the catalogue assets/sounds.json.
# The files are committed; only whoever changes a sound needs sox
# (Debian: sox libsox-fmt-base).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/assets/sounds"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
RATE=22050
mkdir -p "$OUT"
rm -f "$OUT"/*.ogg
NAMES=()

# raw NAME sox-effects... : one synthesised piece as a temporary wav
raw() { local n="$1"; shift; sox -q -V1 -n -r $RATE -c 1 -b 16 "$TMP/$n.wav" "$@"; }
# cat OUT PIECES... : pieces one after another
join() { local n="$1"; shift; local f=(); for p in "$@"; do f+=("$TMP/$p.wav"); done; sox -q "${f[@]}" "$TMP/$n.wav"; }
# mix OUT PIECES... : pieces on top of each other
mixin() { local n="$1"; shift; local f=(); for p in "$@"; do f+=("$TMP/$p.wav"); done; sox -q -m "${f[@]}" "$TMP/$n.wav"; }
# emit NAME PIECE [effects...] : the finished sound, normalised under full scale
emit() {
    local n="$1" p="$2"; shift 2
    sox -q "$TMP/$p.wav" -C 2 "$OUT/$n.ogg" gain -8 "$@" gain -n -3
    NAMES+=("$n")
}
# Frequency of a note given in semitones from A4.
hz() { awk -v s="$1" 'BEGIN { printf "%.2f", 440 * 2 ^ (s / 12) }'; }

# --- effects -------------------------------------------------------------
raw button synth 0.05 sine 1400 fade q 0.002 0.05 0.04
emit button button
raw pickup synth 0.12 sine 520:980 fade q 0.005 0.12 0.07
emit pickup pickup
raw putback synth 0.12 sine 900:480 fade q 0.005 0.12 0.07
emit putback putback
raw feed synth 0.28 pinknoise lowpass 2500 highpass 400 fade q 0.04 0.28 0.2
raw feed2 synth 0.28 sine 300:700 fade q 0.02 0.28 0.2 vol 0.4
mixin feed3 feed feed2
emit feed feed3
raw chomp synth 0.07 brownnoise lowpass 1200 fade q 0.003 0.07 0.05 vol 2
raw chomp2 synth 0.07 sine 180:90 fade q 0.003 0.07 0.05
mixin chomp3 chomp chomp2
raw gap synth 0.09 sine 0 vol 0
join bite chomp3 gap chomp3 gap chomp3
emit bite bite
raw c1 synth 0.5 sine "$(hz 15)" fade q 0.003 0.5 0.45
raw c2 synth 0.5 sine "$(hz 19)" fade q 0.003 0.5 0.45 pad 0.09
raw c3 synth 0.6 sine "$(hz 22)" fade q 0.003 0.6 0.55 pad 0.18
raw c4 synth 0.6 sine "$(hz 34)" fade q 0.003 0.6 0.55 pad 0.18 vol 0.3
mixin right c1 c2 c3 c4
emit right right
raw g1 synth 0.7 sawtooth 130:85 tremolo 11 70 overdrive 8 lowpass 700 fade q 0.05 0.7 0.25
raw g2 synth 0.7 sawtooth 97:70 tremolo 7 50 lowpass 500 fade q 0.05 0.7 0.25 vol 0.6
mixin wrong g1 g2
emit wrong wrong
raw e1 synth 0.25 triangle "$(hz 0)" fade q 0.01 0.25 0.1
raw e2 synth 0.45 triangle "$(hz -5)" fade q 0.01 0.45 0.35
join empty e1 e2
emit empty empty
raw plop synth 0.16 sine 420:110 fade q 0.003 0.16 0.1
raw plop2 synth 0.04 whitenoise lowpass 1500 fade q 0.001 0.04 0.03 vol 0.5
mixin juicer plop plop2
emit juicer juicer
raw whirr synth 1.4 sawtooth 160:240 tremolo 24 70 lowpass 1100 fade q 0.15 1.4 0.35
raw whirr2 synth 1.4 pinknoise lowpass 800 fade q 0.15 1.4 0.35 vol 0.5
mixin combine whirr whirr2
emit combine combine
raw snip synth 0.035 whitenoise highpass 3500 fade q 0.001 0.035 0.03
raw snipgap synth 0.06 sine 0 vol 0
join bagcut snip snipgap snip
emit bagcut bagcut
raw click synth 0.025 square 1800 fade q 0.001 0.025 0.02 vol 0.5
raw hum synth 0.4 sine 1200 tremolo 60 20 fade q 0.02 0.4 0.3 vol 0.3
join flashlight click hum
emit flashlight flashlight
raw tune synth 0.7 sine 400:1800 fade q 0.02 0.7 0.2 vol 0.5
raw hiss synth 0.7 whitenoise highpass 1500 tremolo 9 80 fade q 0.02 0.7 0.2 vol 0.5
mixin radio tune hiss
emit radio radio
raw s1 synth 0.1 sine "$(hz 24)" fade q 0.002 0.1 0.08
raw s2 synth 0.1 sine "$(hz 28)" fade q 0.002 0.1 0.08
raw s3 synth 0.1 sine "$(hz 31)" fade q 0.002 0.1 0.08
raw s4 synth 0.3 sine "$(hz 36)" fade q 0.002 0.3 0.28
join candy s1 s2 s3 s4
emit candy candy
raw k1 synth 0.08 square "$(hz 14)" fade q 0.002 0.08 0.02 vol 0.5
raw k2 synth 0.35 square "$(hz 19)" fade q 0.002 0.35 0.3 vol 0.5
join purchase k1 k2
emit purchase purchase lowpass 4000
raw buzz synth 0.12 square 140 fade q 0.003 0.12 0.03 vol 0.5
raw buzzgap synth 0.05 sine 0 vol 0
join refused buzz buzzgap buzz
emit refused refused lowpass 2000
raw f1 synth 0.14 triangle "$(hz 3)" fade q 0.003 0.14 0.04
raw f2 synth 0.14 triangle "$(hz 7)" fade q 0.003 0.14 0.04
raw f3 synth 0.14 triangle "$(hz 10)" fade q 0.003 0.14 0.04
raw f4 synth 0.7 triangle "$(hz 15)" fade q 0.003 0.7 0.5
join levelup f1 f2 f3 f4
emit levelup levelup
raw am1 synth 1.6 sawtooth 55 fade q 0.005 1.6 1.2
raw am2 synth 1.6 sawtooth 58.3 fade q 0.005 1.6 1.2
raw am3 synth 1.6 square 82.4 fade q 0.005 1.6 1.2 vol 0.5
mixin angermax am1 am2 am3
emit angermax angermax overdrive 12 lowpass 1800 reverb 40
raw b1 synth 2.2 sawtooth 38:76 tremolo 6 60 fade q 0.3 2.2 0.6
raw b2 synth 2.2 brownnoise lowpass 300 fade q 0.3 2.2 0.6
mixin boss b1 b2
emit boss boss overdrive 15 lowpass 1200 reverb 50
raw p1 synth 0.45 sine 420:180 tremolo 22 90 fade q 0.01 0.45 0.2
emit poison p1 overdrive 5
raw h1 synth 0.6 sine 500:1000 fade q 0.05 0.6 0.3
raw h2 synth 0.6 sine 750:1500 fade q 0.05 0.6 0.3 vol 0.4
mixin heal h1 h2
emit heal heal chorus 0.7 0.9 55 0.4 0.25 2 -t
raw sl1 synth 0.22 whitenoise highpass 2000 fade q 0.005 0.22 0.18
raw sl2 synth 0.22 sine 3200:700 fade q 0.005 0.22 0.18 vol 0.5
mixin knife sl1 sl2
emit knife knife
raw w1 synth 3.5 pinknoise lowpass 3000 fade q 1.5 3.5 1.5 vol 0.4
raw w2 synth 3.5 sine 220:880 fade q 1.5 3.5 1.5 vol 0.5
raw w3 synth 3.5 sine 330:1320 fade q 1.5 3.5 1.5 vol 0.3
mixin whitefade w1 w2 w3
emit whitefade whitefade reverb 60
# A streak's chime: a bell-like note with its octave, a step up a pentatonic
# ladder (from E5) for each right food in a row, streak_2 to streak_10.
STREAK=(0 2 4 7 9 12 14 16 19)
for k in "${!STREAK[@]}"; do
    f=$(hz $((STREAK[k] + 7)))
    raw ch1 synth 0.22 sine "$f" fade q 0.003 0.22 0.2
    raw ch2 synth 0.22 sine "$(awk -v f="$f" 'BEGIN { print f * 2 }')" fade q 0.003 0.22 0.2 vol 0.3
    mixin ch ch1 ch2
    emit "streak_$((k + 2))" ch
done

# Endings: a short phrase each (notes in semitones from A4, one per step).
phrase() {
    local name="$1" wave="$2" step="$3"; shift 3
    local parts=() i=0
    for s in "$@"; do
        local len="$step"
        [ $i -eq $(($# - 1)) ] && len=$(awk -v s="$step" 'BEGIN { print s * 4 }')
        raw "$name-$i" synth "$len" "$wave" "$(hz "$s")" fade q 0.005 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.6 }')"
        parts+=("$name-$i"); i=$((i + 1))
    done
    join "$name" "${parts[@]}"
}
phrase ending1 sawtooth 0.3 -2 -5 -9 -14
emit ending1 ending1 lowpass 1500 reverb 40
phrase ending2 square 0.35 -12 -11 -17
emit ending2 ending2 lowpass 1200 reverb 50
phrase ending3 sawtooth 0.22 -21 -18 -21 -15 -22
emit ending3 ending3 overdrive 8 lowpass 1500 reverb 40
phrase ending4 triangle 0.18 3 7 10 15 19 22
emit ending4 ending4 reverb 30
phrase ending5 sine 0.3 3 10 7 15
emit ending5 ending5 reverb 50
phrase ending6 triangle 0.35 7 5 3 2 -2
emit ending6 ending6 reverb 40

# --- the typing voices: eight pitches each ------------------------------
LADDER=(0 2 4 7 9 12 14 16)   # a pentatonic ladder: any two blips sit well together
for k in "${!LADDER[@]}"; do
    s=${LADDER[$k]}
    f=$(hz $((s - 9)))        # normal: from C4 up
    raw vn synth 0.075 triangle "$f":"$(awk -v f="$f" 'BEGIN { print f * 1.12 }')" synth 0.075 square amod 60 \
        fade q 0.004 0.075 0.035
    emit "voice_normal_$k" vn lowpass 2600 vol 0.8
    f=$(hz $((s - 5)))        # angry: higher, hard and clipped
    raw va synth 0.065 square "$f":"$(awk -v f="$f" 'BEGIN { print f * 0.88 }')" fade q 0.002 0.065 0.02
    emit "voice_angry_$k" va overdrive 14 lowpass 3200
    f=$(hz $((s - 33)))       # boss: two octaves under the angry voice, rough
    raw vb synth 0.1 sawtooth "$f" tremolo 38 80 fade q 0.004 0.1 0.04
    emit "voice_boss_$k" vb overdrive 20 lowpass 1400
    f=$(hz $((s - 9 + 3 * (k % 3))))  # garbled: a smothered tone in radio static
    raw vs1 synth 0.075 whitenoise highpass 900 lowpass 5000 fade q 0.002 0.075 0.02
    raw vs2 synth 0.075 square "$f" tremolo 90 100 fade q 0.002 0.075 0.02 vol 0.35
    mixin vs vs1 vs2
    emit "voice_static_$k" vs
done

# --- music: two loops ----------------------------------------------------
# track NAME WAVE BEAT VOL NOTE:BEATS... (a note "r" is a rest)
track() {
    local name="$1" wave="$2" beat="$3" vol="$4"; shift 4
    local parts=() i=0
    for nb in "$@"; do
        local n="${nb%%:*}" b="${nb##*:}"
        local len; len=$(awk -v b="$b" -v t="$beat" 'BEGIN { printf "%.4f", b * t }')
        if [ "$n" = r ]; then raw "$name-$i" synth "$len" sine 0 vol 0
        else raw "$name-$i" synth "$len" "$wave" "$(hz "$n")" fade q 0.01 "$len" "$(awk -v l="$len" 'BEGIN { print l * 0.7 }')" vol "$vol"; fi
        parts+=("$name-$i"); i=$((i + 1))
    done
    join "$name" "${parts[@]}"
}
# Light: a plucked tune in C major at 112 beats a minute over a soft bass, 8 bars.
B=0.5357
track lm pluck "$B" 0.5 3:1 7:1 10:1 7:1 12:1 10:1 7:2  5:1 8:1 12:1 8:1 10:2 r:2 \
    3:1 7:1 10:1 15:1 14:1 12:1 10:2  8:1 7:1 5:1 2:1 3:2 r:2
track lb triangle "$B" 0.35 -21:4 -16:4 -25:4 -18:4 -21:4 -16:4 -25:4 -26:2 -21:2
mixin light lm lb
emit music_light light reverb 30
# Tense: a minor ostinato at 140 with a pulsing low drone, 4 bars.
T=0.4286
track tm square "$T" 0.25 -9:0.5 -9:0.5 -6:0.5 -9:0.5 -8:0.5 -9:0.5 -2:0.5 -3:0.5 \
    -9:0.5 -9:0.5 -6:0.5 -9:0.5 -8:0.5 -9:0.5 -4:0.5 -5:0.5 \
    -9:0.5 -9:0.5 -6:0.5 -9:0.5 -8:0.5 -9:0.5 -2:0.5 -3:0.5 \
    -9:0.5 -9:0.5 -6:0.5 -9:0.5 -4:0.5 -5:0.5 -6:0.5 -8:0.5
track tb sawtooth "$T" 0.4 -33:1 -33:1 -33:1 -33:1 -34:1 -34:1 -34:1 -34:1 -33:1 -33:1 -33:1 -33:1 -28:1 -28:1 -29:1 -29:1
mixin tense tm tb
emit music_tense tense lowpass 2500 overdrive 4

# --- the catalogue -------------------------------------------------------
{
    echo "{"
    for i in "${!NAMES[@]}"; do
        sep=","; [ "$i" -eq $((${#NAMES[@]} - 1)) ] && sep=""
        echo "  \"${NAMES[$i]}\": \"sounds/${NAMES[$i]}.ogg\"$sep"
    done
    echo "}"
} > "$ROOT/assets/sounds.json"
echo "made ${#NAMES[@]} sounds in $OUT"
