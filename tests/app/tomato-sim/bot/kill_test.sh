#!/usr/bin/env bash
# Bot games on a file store, each run killed with SIGKILL at a moment drawn
# here. Two kinds of moment: after the N-th frame the bot spends in a phase of
# the game (--die-at-frame N --die-in-phase P), aimed at each phase in turn
# (the start screen and its shop, the table, anger max, the boss fight, the
# ending); and inside a store write, between the saves of one step
# (--die-at-save K --die-on-write W): after anger max's "anger=10" and before
# its "ending=1", inside a six-key prop save, after a level's "level" and
# before its rewards, inside a purchase, at a wipe. The bot says where it
# died and, for a write, what the last flush had stored. After every kill
# the store must load cleanly, hold only values the game writes, in
# combinations it means, and never be kept aside as damaged; after a kill
# inside a write it must hold exactly what the last flush stored (none of
# that frame's writes); the last store must play on. Every run resumes the
# store the one before left, so runs also start from any level, from anger
# max or from the boss fight. Frames and writes are the game's own: the same
# seed kills at the same moments on any machine, however fast or loaded.
# usage: kill_test.sh TOMATO_SIM [KILLS] [SEED]
set -u
sim=$1
kills=${2:-10}
seed=${3:-1}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store=$dir/store.txt
RANDOM=$seed
phases=(start play anger-max boss ending)
# The writes aimed at, each with the strategy whose games make it.
writes=(anger=10 ending=1 'props*' level points wipe)
declare -A write_strategy=([anger=10]=ending=1 [ending=1]=ending=1 ['props*']=perfect [level]=perfect [points]=perfect [wipe]=ending=1)
declare -A landed=()
for p in "${phases[@]}" "${writes[@]}"; do landed[$p]=0; done

# The keys the game writes, with the values each may hold.
check_store() {
    [ -e "$store" ] || return 0
    local first last
    first=$(head -n 1 "$store")
    last=$(tail -n 1 "$store")
    if [ "$first" != "tomato-table-store 1" ] || [ "$last" != "end" ]; then
        echo "$1: store is not a complete file:"; cat "$store"; return 1
    fi
    if ls "$dir"/store.txt.damaged-* >/dev/null 2>&1; then
        echo "$1: the store was kept aside as damaged"; return 1
    fi
    local bad
    bad=$(sed '1d;$d' "$store" | grep -Ev '^(points=[0-9]+|anger=([0-9]|10)|level=[0-6]|ending=1|props[0-4]=([0-9]|10)|props5=[01]|check [0-9a-f]{8})$')
    if [ -n "$bad" ]; then
        echo "$1: values the game never writes: $bad"; return 1
    fi
    # The six prop counts are saved together: all of them or none.
    local props
    props=$(grep -c '^props[0-5]=' "$store")
    if [ "$props" != 0 ] && [ "$props" != 6 ]; then
        echo "$1: a store the game never meant ($props of the six prop counts):"; cat "$store"; return 1
    fi
    # Anger max stores anger 10 and ending 1 in one step: never one without the other.
    local anger10 ending1
    anger10=$(grep -c '^anger=10$' "$store")
    ending1=$(grep -c '^ending=1$' "$store")
    if [ "$anger10" != "$ending1" ]; then
        echo "$1: a store the game never meant (anger 10 and ending 1 split):"; cat "$store"; return 1
    fi
}

# How many frames a whole game of each strategy spends in each phase, from
# a run on the empty store that ends by itself (and checks, every frame, that
# the store loads): kill frames are drawn up to those counts. A perfect game
# goes to the boss and ending 3 or 4, an angry one to anger max and ending 1.
declare -A spent=() made=()
for strategy in perfect ending=1; do
    if ! "$sim" bot --strategy "$strategy" --seed "$seed" --store "$store" --phases --saves >"$dir/out" 2>&1; then
        echo "a whole $strategy game on the file store failed:"; cat "$dir/out"; exit 1
    fi
    total=$(sed -n 's/.* frames=\([0-9]*\) .*/\1/p' "$dir/out" | head -n 1)
    if [ -z "$total" ]; then echo "no frame count in the $strategy game's line:"; cat "$dir/out"; exit 1; fi
    last="" from=0
    while read -r _ p _ _ f; do
        [ -n "$last" ] && spent[$strategy,$last]=$((${spent[$strategy,$last]:-0} + f - from))
        last=$p from=$f
    done < <(grep '^phase ' "$dir/out")
    spent[$strategy,$last]=$((${spent[$strategy,$last]:-0} + total + 1 - from))
    # How many writes of each aimed kind the game made.
    for w in "${writes[@]}"; do
        case $w in
            'props*') re='props[0-9]*=[0-9-]*' ;;
            *=*) re=$w ;;
            wipe) re=wipe ;;
            *) re="$w=[0-9-]*" ;;
        esac
        made[$strategy,$w]=$(grep -Ec "^save [0-9]+ $re in phase " "$dir/out")
    done
    check_store "after the whole $strategy game" || exit 1
done

# The store's lines as sorted words, and the last flush's as the bot printed them.
store_words() {
    [ -e "$store" ] || return 0
    sed '1d;$d' "$store" | grep -v '^check ' | LC_ALL=C sort | tr '\n' ' '
}
flushed_words() {
    sed -n 's/^flushed://p' "$dir/out" | tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' '
}

# Kill k aims at the k-th of these moments (in turn): a phase (a frame in it)
# or a write (inside it), with a strategy that reaches it. A boss kill leaves
# the store at the last level, so the ending and anger-max kills after it are
# short runs; the start and ending kills alternate between the two
# strategies. A write kill draws among the first writes of its kind (the
# first two prop saves, the first three levels or points), which a run
# resumed from any store still makes.
aims=(start ending play 'props*' level boss anger=10 anger-max ending=1 points wipe)
strategy_for() {
    local phase=$1 round=$2
    case $phase in
        anger-max) echo ending=1 ;;
        boss | play) echo perfect ;;
        *) [ $((round % 2)) -eq 0 ] && echo perfect || echo ending=1 ;;
    esac
}
first_writes() {
    case $1 in
        'props*') echo 12 ;;
        level | points) echo 3 ;;
        *) echo 1 ;;
    esac
}

ended=0
for ((k = 0; k < kills; ++k)); do
    aim=${aims[k % ${#aims[@]}]}
    if [ -n "${write_strategy[$aim]:-}" ]; then
        strategy=${write_strategy[$aim]}
        count=${made[$strategy,$aim]:-0}
        if [ "$count" -lt 1 ]; then echo "a whole $strategy game made no write $aim"; exit 1; fi
        cap=$(first_writes "$aim")
        [ "$count" -gt "$cap" ] && count=$cap
        save=$((1 + (RANDOM * 32768 + RANDOM) % count))
        what="kill $k ($strategy, inside write $save of $aim)"
        moment=(--die-at-save "$save" --die-on-write "$aim")
    else
        strategy=$(strategy_for "$aim" $((k / ${#aims[@]})))
        frames=${spent[$strategy,$aim]:-0}
        if [ "$frames" -lt 1 ]; then echo "a whole $strategy game spent no frame in phase $aim"; exit 1; fi
        frame=$((1 + (RANDOM * 32768 + RANDOM) % frames))
        what="kill $k ($strategy, frame $frame of phase $aim)"
        moment=(--die-at-frame "$frame" --die-in-phase "$aim")
    fi
    # In the background, so that the shell does not report the kill.
    "$sim" bot --strategy "$strategy" --seed $((seed + k + 1)) --store "$store" --quiet "${moment[@]}" >"$dir/out" 2>&1 &
    wait $! 2>/dev/null
    status=$?
    echo "$what: $(if [ $status -eq 0 ]; then echo "reached its ending first"; else head -n 1 "$dir/out"; fi)"
    if [ $status -eq 0 ]; then
        # A resumed run can reach its ending before that moment; it passed.
        ended=$((ended + 1))
    elif [ $status -eq 137 ] && [ "${moment[0]}" = --die-at-frame ]; then
        phase=$(sed -n "s/^died at frame [0-9]* in phase \([a-z-]*\)$/\1/p" "$dir/out")
        if [ "$phase" != "$aim" ]; then
            echo "$what: killed without saying so in that phase:"; cat "$dir/out"; exit 1
        fi
        landed[$phase]=$((${landed[$phase]} + 1))
    elif [ $status -eq 137 ]; then
        write=$(sed -n "s/^died at save $save (\([^)]*\)) in phase .*$/\1/p" "$dir/out")
        case $aim in
            'props*') [[ $write == props[0-5]=* ]] ;;
            *=* | wipe) [ "$write" = "$aim" ] ;;
            *) [[ $write == "$aim="* ]] ;;
        esac || { echo "$what: killed without saying so inside that write:"; cat "$dir/out"; exit 1; }
        # None of that frame's writes may have reached the file, and all of the last flush's must have.
        if [ "$(store_words)" != "$(flushed_words)" ]; then
            echo "$what: the store is not what the last flush stored:"; cat "$dir/out"; cat "$store"; exit 1
        fi
        landed[$aim]=$((${landed[$aim]} + 1))
    else
        echo "$what: the bot failed on its own (status $status):"; cat "$dir/out"; exit 1
    fi
    check_store "$what" || exit 1
done

# The store left by the last kill still loads into a game that plays on.
if ! "$sim" bot --strategy ending=1 --seed "$seed" --store "$store" >"$dir/out" 2>&1; then
    echo "the store left by the kills does not play:"; cat "$dir/out"; exit 1
fi

spread="" inside=""
for p in "${phases[@]}"; do spread+=" $p=${landed[$p]}"; done
for w in "${writes[@]}"; do inside+=" $w=${landed[$w]}"; done
echo "$kills runs: $((kills - ended)) killed, $ended reached their ending first; kills by phase:$spread; inside writes:$inside"
for p in "${phases[@]}" "${writes[@]}"; do
    if [ "${landed[$p]}" -eq 0 ]; then
        echo "no kill landed at $p: draw more kills or another seed"; exit 1
    fi
done
echo "every store loaded"
