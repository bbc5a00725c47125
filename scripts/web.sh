#!/usr/bin/env bash
# Builds the game for the browser into build/web/ and serves it on 127.0.0.1.
#
#   ./scripts/web.sh               set up, build, then serve (Ctrl+C stops the server)
#   ./scripts/web.sh --build-only  set up and build only
#
# The libraries are built with Emscripten from Debian's own source packages of the versions
# the desktop build links, fetched once into build/web-deps/ and kept there with the built
# libraries, so a second build only compiles the game. Nothing else is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
serve=1
[ "${1:-}" = "--build-only" ] && serve=0
jobs=${WEB_JOBS:-2}
port=${WEB_PORT:-8000}

./scripts/setup.sh --web

# Emscripten's optimiser needs Debian's acorn; a node of another origin first on the PATH
# does not look in Debian's shared module folder by itself.
acorn_dir=$(dpkg -L node-acorn | grep -m1 '/node_modules/acorn$\|/nodejs/acorn$')
export NODE_PATH="${acorn_dir%/acorn}${NODE_PATH:+:$NODE_PATH}"

deps="$root/build/web-deps"
src="$deps/src"
prefix="$deps/prefix"
mkdir -p "$src" "$prefix"

# The source package and version behind each library the desktop build uses.
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
libraries=(
    "sdl2 $(source_of libsdl2-dev)"
    "sdl2_image $(source_of libsdl2-image-dev)"
    "freetype $(source_of libfreetype-dev)"
    "sdl2_ttf $(source_of libsdl2-ttf-dev)"
    "sdl2_mixer $(source_of libsdl2-mixer-dev)"
    "box2d $(source_of libbox2d-dev)"
)

# The folder dpkg-source unpacked a source package into.
unpacked() {
    local name=${1%%=*} version=${1#*=}
    version=${version#*:}
    echo "$src/$name-${version%-*}"
}

fetch() {
    local source_version=$1
    [ -d "$(unpacked "$source_version")" ] && return
    echo "web: fetching the Debian source of $source_version"
    (cd "$src" && apt-get source -qq --download-only "$source_version" >"$deps/fetch.log" 2>&1 &&
        dpkg-source -q -x --no-check "${source_version%%=*}_$(v=${source_version#*=}; echo "${v#*:}").dsc" >/dev/null)
}

emflags="-O2"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
    -DCMAKE_C_FLAGS="$emflags" -DCMAKE_CXX_FLAGS="$emflags" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
# Only what the game uses: SDL_image draws SVG, SDL_mixer plays the game's own synthesised
# samples, SDL_ttf renders TrueType through FreeType without shaping.
options_for() {
    case $1 in
    sdl2) echo -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF -DSDL_HIDAPI=OFF -DSDL_RENDER_D3D=OFF ;;
    sdl2_image) echo -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
        -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=ON \
        -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF ;;
    freetype) echo -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    sdl2_ttf) echo -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF ;;
    sdl2_mixer) echo -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=OFF ;;
    box2d) echo -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    esac
}

build_library() {
    local name=$1 source_version=$2
    # A stamp names the source and the options: a change to either builds the library again.
    local stamp_text
    stamp_text="$source_version $emflags $(options_for "$name") $(emcc --version 2>/dev/null | sed -n 1p)"
    local stamp="$prefix/.$name.stamp"
    [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ] && return
    fetch "$source_version"
    echo "web: building $name from $source_version"
    local work="$deps/build/$name"
    rm -rf "$work"
    # shellcheck disable=SC2046
    emcmake cmake -S "$(unpacked "$source_version")" -B "$work" "${common[@]}" $(options_for "$name") \
        >"$deps/$name.configure.log" 2>&1 ||
        { tail -30 "$deps/$name.configure.log"; exit 1; }
    cmake --build "$work" -j "$jobs" >"$deps/$name.build.log" 2>&1 ||
        { tail -30 "$deps/$name.build.log"; exit 1; }
    cmake --install "$work" >/dev/null
    echo "$stamp_text" >"$stamp"
}

for entry in "${libraries[@]}"; do
    # shellcheck disable=SC2086
    build_library $entry
done

# nlohmann-json is headers only: Debian's own copy, beside the built libraries.
if [ ! -f "$prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -r /usr/include/nlohmann "$prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
fi

out="$root/build/web"
emcmake cmake -S . -B build/web-game -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out" -DLUMIVALE_TESTS=OFF -DLUMIVALE_BENCH=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} \
    >build/web-game.configure.log 2>&1 || { tail -30 build/web-game.configure.log; exit 1; }
cmake --build build/web-game -j "$jobs"
echo "web: the page is in build/web/"
[ $serve -eq 1 ] || exit 0
echo "web: serving at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
