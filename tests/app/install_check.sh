#!/usr/bin/env bash
# Installs the build into a throw-away prefix, validates the desktop files a menu and a
# software centre read, and plays the installed game from a folder far from the source tree.
# usage: install_check.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_check: $*" >&2; exit 1; }
id=org.lumivale.Lumivale
for f in bin/lumivale share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/man/man6/lumivale.6.gz share/icons/hicolor/scalable/apps/$id.svg \
    share/lumivale/assets/sprites; do
    [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
for size in 16 24 32 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -s "$png" ] || fail "the install lacks the ${size}px icon"
    # The PNG header holds the width and height as big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

# From an unrelated folder, with nothing telling it where its assets are: the installed
# share/ folder must be found, not the source tree.
mkdir -p "$work/elsewhere" "$work/data"
cd "$work/elsewhere"
unset LUMIVALE_ASSETS
"$prefix/bin/lumivale" --headless --frames 10 --data-dir "$work/data" >"$work/out" 2>"$work/err" ||
    { cat "$work/err" >&2; fail "the installed game did not run"; }
if grep -q "source tree" "$work/err"; then
    cat "$work/err" >&2
    fail "the installed game read the source tree's assets"
fi
grep -q '"frame":10' "$work/out" || fail "the installed game did not play 10 frames"
"$prefix/bin/lumivale" --version | grep -q '^lumivale [0-9]' || fail "--version says nothing"
echo "install_check: installed, validated and played from $prefix"
