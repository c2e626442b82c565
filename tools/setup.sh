#!/usr/bin/env bash
# Installs what building Tomato Table needs on Debian 12. Sourced by play.sh
# and test.sh.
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
    libbenchmark-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev libfontconfig-dev
    libicu-dev unicode-data fonts-wqy-microhei fontconfig)

# The web page (tools/web.sh): Debian's emscripten, and Noto Sans CJK SC cut
# to the game's characters with fontTools (brotli for woff2).
TT_WEB_PACKAGES=(emscripten cmake ninja-build nlohmann-json3-dev python3 python3-fonttools python3-brotli fonts-noto-cjk)

# The Debian package (cpack -G DEB, checked by the install test): file finds
# the binaries to strip, dpkg-shlibdeps (dpkg-dev) lists their libraries,
# lintian checks the result.
TT_PACKAGE_PACKAGES=(file dpkg-dev lintian)
