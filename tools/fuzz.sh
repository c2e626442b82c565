#!/usr/bin/env bash
# Fuzz one reader of outside text with libFuzzer (clang 14).
#   tools/fuzz.sh TARGET SECONDS   fuzz TARGET (store scene saytable sprites scenario sounds settings host)
#   tools/fuzz.sh --replay         run every kept crash input under tests/fuzz/crashes/
# The build goes to build/fuzz, the growing corpus to build/fuzz/corpus/TARGET;
# a crash input is written to tests/fuzz/crashes/TARGET-..., to be committed
# with its fix, so that --replay (and CTest) runs it from then on.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TT_FUZZ_BUILD:-$ROOT/build/fuzz}"
TARGETS=(store scene saytable sprites scenario sounds settings host)
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

build() {
    if [ ! -f "$BUILD/build.ninja" ]; then
        cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    fi
    cmake --build "$BUILD" --target "$@" >/dev/null
}

seeds() {
    case "$1" in
        store) echo "$ROOT/tests/fuzz/seeds/store" ;;
        scene) echo "$ROOT/assets/scenes" ;;
        saytable) echo "$ROOT/assets/resources" ;;
        sprites) echo "$ROOT/assets/sprites.json" "$ROOT/assets/art" ;;
        scenario) echo "$ROOT/tests/scenarios" ;;
        sounds) echo "$ROOT/assets/sounds.json" ;;
        settings) echo "$ROOT/tests/fuzz/seeds/settings" ;;
        host) echo "$ROOT/tests/fuzz/seeds/host" ;;
    esac
}

if [ "${1:-}" = "--replay" ]; then
    shopt -s nullglob
    status=0
    for t in "${TARGETS[@]}"; do
        inputs=("$ROOT"/tests/fuzz/crashes/"$t"-*)
        [ ${#inputs[@]} -eq 0 ] && continue
        build "fuzz_$t"
        "$BUILD/fuzz_$t" "${inputs[@]}" || status=1
    done
    exit $status
fi

if [ $# -ne 2 ] || [[ ! " ${TARGETS[*]} " =~ " $1 " ]]; then
    echo "usage: tools/fuzz.sh TARGET SECONDS | --replay   (TARGET: ${TARGETS[*]})" >&2
    exit 2
fi
target=$1
seconds=$2
build "fuzz_$target"
# TT_FUZZ_FRESH=1 (CTest) starts from the seeds alone in a throw-away corpus:
# a grown corpus is replayed whole before the clock starts, which can take
# far longer than the run itself.
if [ "${TT_FUZZ_FRESH:-0}" = 1 ]; then
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
else
    corpus="$BUILD/corpus/$target"
fi
mkdir -p "$corpus" "$ROOT/tests/fuzz/crashes"
# A seed that is a folder gives its files; sprites.json and sounds.json are one file each.
seedDirs=()
for s in $(seeds "$target"); do
    if [ -d "$s" ]; then seedDirs+=("$s"); else cp "$s" "$corpus/"; fi
done
"$BUILD/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -dict="$ROOT/tests/fuzz/$target.dict" -artifact_prefix="$ROOT/tests/fuzz/crashes/$target-" \
    -print_final_stats=1 "$corpus" "${seedDirs[@]}"
