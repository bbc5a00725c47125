#!/usr/bin/env bash
# Builds every fuzzer with clang and runs each for SECONDS, keeping what each finds in
# fuzz/corpus/<name>/ (not in git) so the next long run starts from there. Prints the
# executions of each run, the figures the README quotes.
# usage: scripts/fuzz.sh SECONDS [NAME...]   (NAME: save_loader, script_reader, ...)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz.sh SECONDS [NAME...]}
shift
command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed" >&2; exit 2; }
CXX=clang++ cmake -S . -B build/fuzz -DLUMIVALE_FUZZ=ON -DLUMIVALE_TESTS=OFF \
    -DLUMIVALE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"${FUZZ_JOBS:-2}"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for f in fuzz/*.cpp; do
        n=${f##*/}
        names+=("${n%.cpp}")
    done
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
summary=()
for name in "${names[@]}"; do
    program=build/fuzz/fuzz_$name
    [ -x "$program" ] || { echo "fuzz: no fuzzer named $name" >&2; exit 2; }
    corpus=fuzz/corpus/$name
    mkdir -p "$corpus"
    echo "fuzz: $name for $seconds s"
    # A finding leaves its input as fuzz/crash-* and fails the whole run.
    "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=fuzz/ \
        "$corpus" 2>"$log" || { tail -n 40 "$log" >&2; echo "fuzz: $name found a fault" >&2; exit 1; }
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    summary+=("$name: $runs executions in $seconds s")
done
printf 'fuzz: %s\n' "${summary[@]}"
