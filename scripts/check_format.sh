#!/usr/bin/env bash
# Fails when a source file is not laid out the way .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files -co --exclude-standard '*.cpp' '*.h' 2>/dev/null || find engine game app tests bench fuzz -name '*.cpp' -o -name '*.h')
[ -z "$files" ] && exit 0
clang-format --dry-run --Werror $files
