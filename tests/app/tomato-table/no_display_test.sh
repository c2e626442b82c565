#!/usr/bin/env bash
# Without a display the game says so at once and exits non-zero, instead of
# running on in a window nobody can see.
set -uo pipefail
game=$1
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 \
      timeout 20 "$game" --no-host --store "$store/store.txt" 2>&1)
status=$?
case "$status" in
    0) echo "no_display_test: the game started without a display: $out" >&2; exit 1 ;;
    124) echo "no_display_test: the game ran on without a display" >&2; exit 1 ;;
esac
case "$out" in
    *"no display: set DISPLAY or WAYLAND_DISPLAY"*) echo "no_display_test: ok (status $status)" ;;
    *) echo "no_display_test: status $status without the message: $out" >&2; exit 1 ;;
esac
