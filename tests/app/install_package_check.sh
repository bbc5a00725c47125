#!/usr/bin/env bash
# Makes the Debian package from a build and checks it: Debian's own checker finds nothing,
# every library the program links directly comes from a package it depends on, it carries
# the files a desktop needs, its program is stripped with the symbols beside it in the
# -dbgsym package, and every place that shows the version shows the project's.
# usage: install_package_check.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_package_check: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/lumivale_*.deb)
dbgsym=$(ls "$work"/lumivale-dbgsym_*.ddeb 2>/dev/null) || fail "no -dbgsym package beside the package"

# lintian says when it runs as root; that line is not about the package.
lintian --fail-on error,warning "$deb" \
    >"$work/lintian" 2> >(grep -v 'root privileges' >&2) ||
    { cat "$work/lintian" >&2; fail "lintian found faults in $(basename "$deb")"; }
depends=$(dpkg-deb -f "$deb" Depends)
program=$build/lumivale
version=$("$program" --version | awk '{print $2}')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "the package is version $(dpkg-deb -f "$deb" Version), the program says $version"
# What the package must depend on: the library at `path` the program uses as `how`.
needs_package_of() {
    local lib=$1 path=$2 how=$3 package
    package=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1) ||
        package=$(dpkg -S "$path" | head -1 | cut -d: -f1)
    [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
        fail "the program $how $lib from $package, which the package does not depend on"
}
needed=$(objdump -p "$program" | awk '/NEEDED/ {print $2}')
for lib in $needed; do
    case $lib in libasan.so.* | libubsan.so.*) continue ;; esac  # the sanitizer build's own
    path=$(ldd "$program" | awk -v lib="$lib" '$1 == lib {print $3}')
    [ -n "$path" ] || fail "$lib is not found on this system"
    needs_package_of "$lib" "$path" links
done
# A library opened when it is first wanted (SDL_mixer, with the sound) is named in the
# program's text rather than linked.
for lib in $(strings -a "$program" | grep -E '^lib[A-Za-z0-9_+-]+[A-Za-z0-9_.+-]*\.so\.[0-9]+$' | sort -u); do
    grep -qxF "$lib" <<<"$needed" && continue
    path=$(/sbin/ldconfig -p | awk -v lib="$lib" '$1 == lib {print $NF; exit}')
    [ -n "$path" ] || fail "the program opens $lib, which is not found on this system"
    needs_package_of "$lib" "$path" opens
done
[[ $depends == *fonts-dejavu-core* ]] || fail "the package does not depend on its font"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/games/lumivale ./usr/share/applications/org.lumivale.Lumivale.desktop \
    ./usr/share/metainfo/org.lumivale.Lumivale.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/org.lumivale.Lumivale.svg \
    ./usr/share/icons/hicolor/48x48/apps/org.lumivale.Lumivale.png \
    ./usr/share/man/man6/lumivale.6.gz ./usr/share/doc/lumivale/copyright \
    ./usr/share/doc/lumivale/changelog.gz ./usr/share/lumivale/assets/sprites/; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done

unpacked=$work/unpacked
dpkg-deb -x "$deb" "$unpacked"
file "$unpacked/usr/games/lumivale" | grep -q ', stripped' || fail "the packed program is not stripped"
dpkg-deb -c "$dbgsym" | grep -q '/usr/lib/debug/.build-id/.*\.debug$' ||
    fail "the -dbgsym package holds no symbols"
man_version=$(zcat "$unpacked/usr/share/man/man6/lumivale.6.gz" | awk -F'"' '/^\.TH/ {print $4}')
[ "$man_version" = "Lumivale $version" ] || fail "the manual page's header says '$man_version'"
grep -q "<release version=\"$version\"" \
    "$unpacked/usr/share/metainfo/org.lumivale.Lumivale.metainfo.xml" ||
    fail "the software-centre record's release is not $version"
zcat "$unpacked/usr/share/doc/lumivale/changelog.gz" | head -1 | grep -qF "lumivale ($version)" ||
    fail "the changelog's last entry is not $version"
# The player's data lives in their home; a package that carried any would remove it.
! grep -q -e '^./home' -e '^./root' <<<"$contents" || fail "the package holds files in a home"
echo "install_package_check: $(basename "$deb") depends on $depends"
