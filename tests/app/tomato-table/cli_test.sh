#!/usr/bin/env bash
# The command line of both programs, as a table: arguments, expected exit
# status, and text the output must hold (stdout and stderr together).
set -uo pipefail
game=$1 sim=$2
failed=0
check() {
    local want=$1 needle=$2; shift 2
    local out status
    out=$(ASAN_OPTIONS=detect_leaks=0 "$@" 2>&1 </dev/null)
    status=$?
    if [ "$status" != "$want" ] || [[ "$out" != *"$needle"* ]]; then
        echo "cli_test: $* → status $status (want $want), output lacks \"$needle\":" >&2
        echo "$out" | head -5 >&2
        failed=1
    fi
}
check 0 "--store FILE"       "$game" --help
check 0 "--check"            "$game" -h
check 0 "tomato-table 1."    "$game" --version
check 2 "unknown option --bogus" "$game" --bogus
check 2 "unexpected argument stray" "$game" stray
check 2 "--store needs a file" "$game" --store
check 2 "--scene needs"      "$game" --scene x
check 2 "--size needs"       "$game" --size
check 2 "--size needs"       "$game" --size 540
check 2 "--size needs"       "$game" --size x960
check 2 "--size needs"       "$game" --size 99x960
check 2 "--size needs"       "$game" --size 540x-960
check 2 "--size needs"       "$game" --size 540x99999999
check 2 "--script and --shots go together" "$game" --script a.scn
# The window reads a picture when it first draws it; --check reads them all.
assets=$(cd "$(dirname "$0")/../../../assets" && pwd)
gone=$(mktemp -d)
cp -r "$assets/." "$gone/" && rm "$gone/art/table.svg" "$gone/emoji/1f34e.svg"
check 0 "pictures"           "$game" --check --assets "$assets"
check 1 "sprite apple: picture $gone/emoji/1f34e.svg cannot be read (and 1 more); tools/copy_emoji.sh" "$game" --check --assets "$gone"
rm -rf "$gone"
# A combination entry that names a food past the end of the food list is a
# load error of the scene, not a crash at the first combined deal.
bad=$(mktemp -d)
cp -r "$assets/." "$bad/" && sed -i 's/"1-6",/"19-5",/' "$bad/scenes/play.json"
grep -q '"19-5"' "$bad/scenes/play.json" || { echo "cli_test: the scene copy was not spoilt" >&2; failed=1; }
check 1 "$bad/scenes/play.json: Canvas/Table/DishJuicer: DishJuicer.combine_Food_Sprite_Num: entry 1 (\"19-5\"): food 19 is past the end" "$game" --check --assets "$bad"
rm -rf "$bad"
# A damaged voice clip stays silent in play, but --check names it.
hoarse=$(mktemp -d)
cp -r "$assets/." "$hoarse/" && head -c 300 "$assets/sounds/voice_normal_2.ogg" > "$hoarse/sounds/voice_normal_2.ogg"
check 1 "$hoarse/sounds/voice_normal_2.ogg: sound \"voice_normal_2\": cut short" "$game" --check --assets "$hoarse"
# ...and the window starts with it, naming it once, and plays on to the shop.
printf '%s\n' start 'expect request SetMoreGame(Button_MoreGame,setMoreGame,-1)' \
    'expect request SetPolicy(Button_Policy,setPolicy,-1)' 'expect request SetEmail(Text_Email,setEmail,-1)' \
    'tap Panel_Main/Shop' 'expect request ShowShopAD' > "$hoarse/shop.scn"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
check 0 "sound \"voice_normal_2\": cut short: it stays silent" "$game" --assets "$hoarse" --store "$hoarse/store.txt" \
    --script "$hoarse/shop.scn" --shots "$hoarse/shots"
rm -rf "$hoarse"
check 0 "tomato-sim 1."      "$sim" --version
check 0 "usage: tomato-sim"  "$sim" --help
check 2 "unknown option --bogus" "$sim" --bogus x.scn
[ "$failed" = 0 ] && echo "cli_test: ok"
exit $failed
