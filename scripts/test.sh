#!/usr/bin/env bash
# Sets up, builds and runs every test (sanitizer build); builds the tests again with clang,
# optimised and without the sanitizers, and runs them (the script checks ran above); builds
# every fuzzer as the README does and gives each a short run, so that their builds cannot
# rot; last, builds the browser game and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --web
# A second run rebuilds only what changed, and with ccache even that mostly comes from its cache.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset asan "${launcher[@]}" >/dev/null
cmake --build --preset asan
ctest --preset asan
if command -v clang++ >/dev/null; then
    cmake --preset clang "${launcher[@]}" >/dev/null
    cmake --build --preset clang
    ctest --preset clang
    CXX=clang++ cmake -S . -B build/fuzz -DLUMIVALE_FUZZ=ON -DLUMIVALE_TESTS=OFF \
        -DLUMIVALE_BENCH=OFF "${launcher[@]}" >/dev/null
    cmake --build build/fuzz -j2
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    for fuzzer in build/fuzz/fuzz_*; do
        [ -x "$fuzzer" ] || continue
        mkdir -p "$corpus/${fuzzer##*/}"
        "$fuzzer" -runs=200 "$corpus/${fuzzer##*/}"
    done
else
    echo "test: no clang++, the clang build of the tests and the fuzz build are skipped"
fi
./scripts/web.sh --build-only
python3 web/browser_test.py build/web --out build/web-test
