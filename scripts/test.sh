#!/usr/bin/env bash
# Sets up, builds and runs every test (sanitizer build).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
