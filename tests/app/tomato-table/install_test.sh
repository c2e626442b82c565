#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed game from
# another folder: it must find its assets under PREFIX/share/tomato-table.
# Then validates the menu entry and the AppStream data where the tools exist.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_test: $*" >&2; exit 1; }
for f in bin/tomato-table bin/tomato-sim share/tomato-table/sprites.json share/applications/tomato-table.desktop \
         share/metainfo/io.github.tomatotable.TomatoTable.metainfo.xml share/icons/hicolor/scalable/apps/tomato-table.svg \
         share/icons/hicolor/48x48/apps/tomato-table.png share/man/man6/tomato-table.6; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
done

cd "$(mktemp -d)"
# TT_ASSETS would hide what the binary finds by itself.
out=$(env -u TT_ASSETS "$prefix/bin/tomato-table" --check) || fail "the installed game's check failed: $out"
case "$out" in
    *"assets $prefix/share/tomato-table:"*": ok") ;;
    *) fail "the installed game did not use its installed assets: $out" ;;
esac
printf 'start\nexpect active Canvas/Panel_Main\n' > one.scn
env -u TT_ASSETS "$prefix/bin/tomato-sim" one.scn >/dev/null || fail "the installed tomato-sim cannot play a scenario"
"$prefix/bin/tomato-table" --version | grep -q '^tomato-table [0-9]' || fail "no version from the installed game"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/tomato-table.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/io.github.tomatotable.TomatoTable.metainfo.xml" >/dev/null \
        || fail "appstreamcli validate"
fi
echo "install_test: ok ($prefix)"
