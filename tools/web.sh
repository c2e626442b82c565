#!/usr/bin/env bash
# Set up (Debian's emscripten and the font), build the web page into
# build/web/site and serve it on localhost; prints the address.
#   bash tools/web.sh [--build-only] [--port N]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
BUILD_ONLY=0
PORT=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --build-only) BUILD_ONLY=1 ;;
        --port) PORT="$2"; shift ;;
        *) echo "usage: bash tools/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done
tt_need_packages "${TT_WEB_PACKAGES[@]}"
# Debian's emscripten finds its JS optimiser's modules there, whichever node runs it.
export NODE_PATH=/usr/share/nodejs
BUILD="$ROOT/build/web"
emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j "${TT_WEB_JOBS:-4}"
echo "web build: $BUILD/site"
[ "$BUILD_ONLY" = 1 ] && exit 0
echo "Serving the game at http://localhost:$PORT/ (Ctrl+C stops)"
exec /usr/bin/python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$BUILD/site"
