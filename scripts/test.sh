#!/usr/bin/env bash
# Sets up, builds and runs every test (sanitizer build), then builds the save loader's
# fuzzer as the README does and gives it a short run, so that its build cannot rot.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
if command -v clang++ >/dev/null; then
    CXX=clang++ cmake -S . -B build/fuzz -DLUMIVALE_FUZZ=ON -DLUMIVALE_TESTS=OFF \
        -DLUMIVALE_BENCH=OFF >/dev/null
    cmake --build build/fuzz --target fuzz_save_loader -j2
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    ./build/fuzz/fuzz_save_loader -runs=200 "$corpus"
else
    echo "test: no clang++, the fuzz build is skipped"
fi
