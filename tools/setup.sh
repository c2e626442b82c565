#!/usr/bin/env bash
# Installs what building Tomato Table needs on Debian 12, then the emoji
# pictures from npm. Sourced by play.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

tt_need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then return 0; fi
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Tomato Table needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

TT_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev
    libbenchmark-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev
    fonts-wqy-microhei fontconfig)

# npm may come with a Node.js from elsewhere; Debian's packages only when it is missing.
tt_need_npm() {
    if ! command -v npm >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
        tt_need_packages nodejs npm
    fi
}

tt_npm_install() {
    tt_need_npm
    # The emoji pictures: reinstall only when the lock file changed.
    local stamp="$ROOT/node_modules/.tt-lock"
    if [ -f "$stamp" ] && cmp -s "$stamp" "$ROOT/package-lock.json" && [ -d "$ROOT/node_modules/@twemoji/svg" ]; then
        return 0
    fi
    (cd "$ROOT" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$ROOT/package-lock.json" "$stamp"
}
