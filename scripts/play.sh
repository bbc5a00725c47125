#!/usr/bin/env bash
# Sets up, builds and runs the game: a window where there is a display, the autoplayer otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target lumivale
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/release/lumivale "$@"
fi
echo "no display found: running the headless autoplayer"
exec ./build/release/lumivale --headless --bot "$@"
