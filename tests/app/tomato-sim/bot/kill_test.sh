#!/usr/bin/env bash
# Bot games on a file store, each run killed with SIGKILL at a frame drawn
# here: the bot kills itself after the N-th frame it spends in a phase of the
# game (--die-at-frame N --die-in-phase P) and says where it died. The test
# aims its kills at each phase in turn: the start screen (the shop's
# purchases), the table, anger max, the boss fight, the ending. After every
# kill the store must load cleanly, hold only values the game writes and
# never be kept aside as damaged; the last store must play on. Every run
# resumes the store the one before left, so runs also start from any level,
# from anger max or from the boss fight. The frames are the game's own: the
# same seed kills at the same moments on any machine, however fast or loaded.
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
declare -A landed=()
for p in "${phases[@]}"; do landed[$p]=0; done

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
declare -A spent=()
for strategy in perfect ending=1; do
    if ! "$sim" bot --strategy "$strategy" --seed "$seed" --store "$store" --phases >"$dir/out" 2>&1; then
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
    check_store "after the whole $strategy game" || exit 1
done

# Kill k aims at the k-th of these phases (in turn), with a strategy that
# reaches it. A boss kill leaves the store at the last level, so the ending
# and anger-max kills after it are short runs; the start and ending kills
# alternate between the two strategies.
aims=(start play boss ending anger-max)
strategy_for() {
    local phase=$1 round=$2
    case $phase in
        anger-max) echo ending=1 ;;
        boss | play) echo perfect ;;
        *) [ $((round % 2)) -eq 0 ] && echo perfect || echo ending=1 ;;
    esac
}

ended=0
for ((k = 0; k < kills; ++k)); do
    aim=${aims[k % 5]}
    strategy=$(strategy_for "$aim" $((k / 5)))
    frames=${spent[$strategy,$aim]:-0}
    if [ "$frames" -lt 1 ]; then echo "a whole $strategy game spent no frame in phase $aim"; exit 1; fi
    frame=$((1 + (RANDOM * 32768 + RANDOM) % frames))
    what="kill $k ($strategy, frame $frame of phase $aim)"
    # In the background, so that the shell does not report the kill.
    "$sim" bot --strategy "$strategy" --seed $((seed + k + 1)) --store "$store" --quiet \
        --die-at-frame "$frame" --die-in-phase "$aim" >"$dir/out" 2>&1 &
    wait $! 2>/dev/null
    status=$?
    if [ $status -eq 0 ]; then
        # A resumed run can reach its ending before that frame; it passed.
        ended=$((ended + 1))
    elif [ $status -eq 137 ]; then
        phase=$(sed -n "s/^died at frame [0-9]* in phase \([a-z-]*\)$/\1/p" "$dir/out")
        if [ "$phase" != "$aim" ]; then
            echo "$what: killed without saying so in that phase:"; cat "$dir/out"; exit 1
        fi
        landed[$phase]=$((landed[$phase] + 1))
    else
        echo "$what: the bot failed on its own (status $status):"; cat "$dir/out"; exit 1
    fi
    check_store "$what" || exit 1
done

# The store left by the last kill still loads into a game that plays on.
if ! "$sim" bot --strategy ending=1 --seed "$seed" --store "$store" >"$dir/out" 2>&1; then
    echo "the store left by the kills does not play:"; cat "$dir/out"; exit 1
fi

spread=""
for p in "${phases[@]}"; do spread+=" $p=${landed[$p]}"; done
echo "$kills runs: $((kills - ended)) killed, $ended reached their ending first; kills by phase:$spread"
for p in "${phases[@]}"; do
    if [ "${landed[$p]}" -eq 0 ]; then
        echo "no kill landed in phase $p: draw more kills or another seed"; exit 1
    fi
done
echo "every store loaded"
