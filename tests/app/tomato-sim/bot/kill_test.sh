#!/usr/bin/env bash
# A bot game on a file store, killed with SIGKILL at random moments: after
# every kill the store must load cleanly and hold only values the game writes,
# in combinations it means (the keys of one step land together).
# usage: kill_test.sh TOMATO_SIM [KILLS] [SEED]
set -u
sim=$1
kills=${2:-40}
seed=${3:-1}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
store=$dir/store.txt
RANDOM=$seed

# The keys the game writes, with the values each may hold.
check_store() {
    [ -e "$store" ] || return 0
    local first last
    first=$(head -n 1 "$store")
    last=$(tail -n 1 "$store")
    if [ "$first" != "tomato-table-store 1" ] || [ "$last" != "end" ]; then
        echo "kill $1: store is not a complete file:"; cat "$store"; return 1
    fi
    if ls "$dir"/store.txt.damaged-* >/dev/null 2>&1; then
        echo "kill $1: the store was kept aside as damaged"; return 1
    fi
    local bad
    bad=$(sed '1d;$d' "$store" | grep -Ev '^(points=[0-9]+|anger=([0-9]|10)|level=[0-6]|ending=1|props[0-4]=([0-9]|10)|props5=[01]|check [0-9a-f]{8})$')
    if [ -n "$bad" ]; then
        echo "kill $1: values the game never writes: $bad"; return 1
    fi
    # Anger max stores anger 10 and ending 1 in one step: never one without the other.
    local anger10 ending1
    anger10=$(grep -c '^anger=10$' "$store")
    ending1=$(grep -c '^ending=1$' "$store")
    if [ "$anger10" != "$ending1" ]; then
        echo "kill $1: a store the game never meant (anger 10 and ending 1 split):"; cat "$store"; return 1
    fi
}

for ((k = 1; k <= kills; ++k)); do
    # A whole game with its ending, so the kills land in every part of it,
    # the anger-max wipe included; each run resumes the last one's store.
    strategy=$([ $((k % 3)) -eq 0 ] && echo ending=1 || echo perfect)
    "$sim" bot --strategy "$strategy" --seed $((seed + k)) --store "$store" --quiet >"$dir/out" 2>&1 &
    pid=$!
    sleep "$(printf '0.%03d' $((RANDOM % 1000)))"
    sleep $((RANDOM % 3))
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    status=$?
    # A run that ended before the kill must have passed.
    if [ $status -ne 137 ] && [ $status -ne 0 ]; then
        echo "kill $k: the bot failed on its own (status $status):"; cat "$dir/out"; exit 1
    fi
    check_store $k || exit 1
done

# The store left by the last kill still loads into a game that plays on.
if ! "$sim" bot --strategy ending=1 --seed "$seed" --store "$store" >"$dir/out" 2>&1; then
    echo "the store left by the kills does not play:"; cat "$dir/out"; exit 1
fi
echo "$kills kills, every store loaded"
