#!/usr/bin/env bash
# Installs the Debian packages the game builds with. Quiet and quick when all is there.
#   --web  also what the browser build and its tests need: Emscripten, Chromium and its
#          driver, and source entries for Debian's archive (the libraries are built for the
#          browser from Debian's own sources).
set -euo pipefail
web=0
[ "${1:-}" = "--web" ] && web=1
packages=(
    build-essential cmake pkg-config clang-format
    clang libclang-rt-14-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-comfortaa fontconfig
    desktop-file-utils appstream lintian
    valgrind xvfb xauth time
)
if [ $web -eq 1 ]; then
    packages+=(emscripten node-acorn ninja-build dpkg-dev xz-utils chromium chromium-driver python3)
fi
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=0
# apt-get source needs deb-src entries. They are made from the entries apt already uses for
# Debian's archive, so the sources come from the same place as the desktop's packages.
if [ $web -eq 1 ] && ! apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources; then
    existing() { for f in "$@"; do [ ! -f "$f" ] || cat "$f"; done; }
    debian_uris=$(apt-get indextargets --format '$(REPO_URI) $(ORIGIN)' 'Created-By: Packages' |
        awk '$2 == "Debian" { sub("/$", "", $1); print $1 }' | sort -u | tr '\n' ' ')
    # Each entry of Debian's archive again as a source entry, with the same options (the
    # same keyring); one-line entries and deb822 stanzas each keep their own format.
    one_line=$(existing /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
        awk -v uris=" $debian_uris " '$1 == "deb" {
            for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) { u = $i; break }
            sub("/$", "", u); if (index(uris, " " u " ")) { $1 = "deb-src"; print } }')
    stanzas=$(existing /etc/apt/sources.list.d/*.sources |
        awk -v uris=" $debian_uris " 'BEGIN { RS = ""; FS = "\n" } {
            binary = 0; debian = 0; out = ""
            for (i = 1; i <= NF; i++) {
                line = $i
                if (line ~ /^#/) continue
                if (line ~ /^Types:/) { binary = line ~ /[ \t]deb([ \t]|$)/; line = "Types: deb-src" }
                if (line ~ /^URIs:/) {
                    n = split(substr(line, 6), us, /[ \t]+/)
                    for (j = 1; j <= n; j++) { u = us[j]; sub("/$", "", u)
                        if (u != "" && index(uris, " " u " ")) debian = 1 } }
                out = out line "\n"
            }
            if (binary && debian) printf "%s\n", out }')
    list_dir=/etc/apt/sources.list.d
    [ -n "$one_line" ] &&
        echo "$one_line" | "${sudo_cmd[@]}" tee "$list_dir/lumivale-deb-src.list" >/dev/null
    [ -n "$stanzas" ] &&
        echo "$stanzas" | "${sudo_cmd[@]}" tee "$list_dir/lumivale-deb-src.sources" >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
    updated=1
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup: installing ${missing[*]}"
[ $updated -eq 1 ] || "${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
