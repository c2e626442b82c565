#!/usr/bin/env bash
# Set up (Debian packages, a release build) and play.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tt_need_packages "${TT_BUILD_PACKAGES[@]}"
BUILD="$ROOT/build/release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_SDL=ON -DTT_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target tomato-table
exec "$BUILD/tomato-table" "$@"
