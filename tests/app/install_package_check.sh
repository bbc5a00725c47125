#!/usr/bin/env bash
# Makes the Debian package from a build and checks it: every library the program links
# directly comes from a package it depends on, and it carries the files a desktop needs.
# usage: install_package_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_package_check: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/lumivale_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
program=$build/lumivale
for lib in $(objdump -p "$program" | awk '/NEEDED/ {print $2}'); do
    case $lib in libasan.so.* | libubsan.so.*) continue ;; esac  # the sanitizer build's own
    path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib {print $3}')
    [ -n "$path" ] || fail "$lib is not found on this system"
    package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1) ||
        package=$(dpkg -S "$path" | head -1 | cut -d: -f1)
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "the program links $lib from $package, which the package does not depend on"
done
[[ $depends == *fonts-dejavu-core* ]] || fail "the package does not depend on its font"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/lumivale ./usr/share/applications/org.lumivale.Lumivale.desktop \
    ./usr/share/metainfo/org.lumivale.Lumivale.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.lumivale.Lumivale.svg \
    ./usr/share/icons/hicolor/48x48/apps/org.lumivale.Lumivale.png \
    ./usr/share/man/man6/lumivale.6 ./usr/share/lumivale/assets/sprites/; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
# The player's data lives in their home; a package that carried any would remove it.
! grep -q -e '^./home' -e '^./root' <<<"$contents" || fail "the package holds files in a home"
echo "install_package_check: $(basename "$deb") depends on $depends"
