#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed game from
# another folder: it must find its assets under PREFIX/share/tomato-table.
# Validates the menu entry and the AppStream data where the tools exist.
# Then the Debian package: cpack refuses a sanitizer build, so such a build
# packs a release build of the same source (in BUILD/package-release); the
# .deb must pass lintian without an error, list in its Depends a package for
# every shared library its binaries need, and its game must start from the
# unpacked files.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_test: $*" >&2; exit 1; }
for f in games/tomato-table games/tomato-sim share/tomato-table/sprites.json share/applications/tomato-table.desktop \
         share/metainfo/io.github.tomatotable.TomatoTable.metainfo.xml share/icons/hicolor/scalable/apps/tomato-table.svg \
         share/icons/hicolor/48x48/apps/tomato-table.png share/man/man6/tomato-table.6.gz \
         share/doc/tomato-table/copyright share/doc/tomato-table/changelog.Debian.gz; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
done
zcat "$prefix/share/man/man6/tomato-table.6.gz" | cmp -s - "$source_dir/data/tomato-table.6" \
    || fail "the installed man page is not data/tomato-table.6"

# Runs the game at $1 (a games/ folder's tomato-table) from an empty folder and
# checks that it uses the assets at $2.
check_game() {
    local out
    # TT_ASSETS would hide what the binary finds by itself.
    out=$(cd "$(mktemp -d -p "$work")" && env -u TT_ASSETS "$1" --check) || fail "$1 --check failed: $out"
    case "$out" in
        *"assets $2:"*": ok") ;;
        *) fail "$1 did not use its installed assets: $out" ;;
    esac
}
check_game "$prefix/games/tomato-table" "$prefix/share/tomato-table"
cd "$work"
printf 'start\nexpect shown Canvas/Panel_Main\n' > one.scn
env -u TT_ASSETS "$prefix/games/tomato-sim" one.scn >/dev/null || fail "the installed tomato-sim cannot play a scenario"
"$prefix/games/tomato-table" --version | grep -q '^tomato-table [0-9]' || fail "no version from the installed game"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/tomato-table.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.tomatotable.TomatoTable.metainfo.xml" >/dev/null \
        || fail "appstreamcli validate"
fi

# The package. tools/test.sh installs what it needs (file, dpkg-dev, lintian).
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian readelf ldd; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/test.sh installs it)"
done
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
release=$build
if [ "$(cache_value TT_SANITIZE)" = ON ] || [ "$(cache_value TT_TSAN)" = ON ]; then
    (cd "$build" && cpack -G DEB -B "$work/refused" >"$work/refused.log" 2>&1) \
        && fail "cpack packed a sanitizer build"
    grep -q 'sanitizers' "$work/refused.log" || fail "cpack refused a sanitizer build without saying why: $(cat "$work/refused.log")"
    ! ls "$work"/refused/*.deb >/dev/null 2>&1 || fail "a refused cpack left a .deb"
    release=$build/package-release
    cmake -S "$source_dir" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_SANITIZE=OFF -DTT_TSAN=OFF \
        -DTT_SDL=ON -DTT_BENCH=OFF -DTT_JVM=OFF >/dev/null
    cmake --build "$release" -j 4 --target tomato-table tomato-sim >/dev/null || fail "the release build failed"
fi
(cd "$release" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
case "$(basename "$deb")" in
    tomato-table_*_*.deb) ;;
    *) fail "the package is not named as the release: $(basename "$deb")" ;;
esac

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 \
    || fail "lintian found errors: $(grep -E '^E:' "$work/lintian.log" || cat "$work/lintian.log")"

# Every NEEDED library of every packed binary belongs to a Debian package
# that the .deb depends on (dpkg-shlibdeps wrote the list; this checks it).
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(printf '%s\n' "$depends" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/^ *//; s/ *$//' | sort -u)
grep -qx fonts-wqy-microhei <<<"$depends_names" || fail "the package does not depend on the font: $depends"
unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
bins=("$unpacked"/usr/games/*)
[ ${#bins[@]} -eq 2 ] || fail "the package's usr/games has not the two programs: ${bins[*]}"
for bin in "${bins[@]}"; do
    file -b "$bin" | grep -q 'not stripped' && fail "$(basename "$bin") is packed unstripped"
    needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ -n "$needed" ] || fail "$(basename "$bin") needs no shared library?"
    for soname in $needed; do
        path=$(ldd "$bin" | awk -v n="$soname" '$1 == n && $2 == "=>" {print $3}')
        [ -n "$path" ] || fail "$(basename "$bin"): ldd does not find $soname"
        # dpkg knows a file by the path its package put it at: /lib or /usr/lib.
        owner=""
        for p in "$path" "$(readlink -f "$path")" "/usr$path" "${path#/usr}"; do
            owner=$(dpkg-query -S "$p" 2>/dev/null | head -1 | cut -d: -f1) && [ -n "$owner" ] && break
        done
        [ -n "$owner" ] || fail "$(basename "$bin"): no Debian package owns $path ($soname)"
        grep -qx "$owner" <<<"$depends_names" \
            || fail "$(basename "$bin") needs $soname from $owner, which the package does not depend on: $depends"
    done
done
check_game "$unpacked/usr/games/tomato-table" "$unpacked/usr/share/tomato-table"
echo "install_test: ok ($prefix, $(basename "$deb"))"
