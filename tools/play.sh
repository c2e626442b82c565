#!/usr/bin/env bash
# Set up (Debian packages, a release build) and play.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "no display: set DISPLAY or WAYLAND_DISPLAY (or run under xvfb-run), or use tomato-sim for headless play" >&2
    exit 1
fi
tt_need_packages "${TT_BUILD_PACKAGES[@]}"
BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_SDL=ON -DTT_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target tomato-table tomato-sim
exec "$BUILD/tomato-table" "$@"
