#!/usr/bin/env bash
# Builds every fuzzer with clang and runs each for SECONDS, keeping what each finds in
# fuzz/corpus/<name>/ (not in git) so the next long run starts from there. Each fuzzer keeps
# its own log (build/fuzz/logs/<name>.log) and its figures are printed as it ends, so a
# finding in one never drops the others' counts; a finding fails the run naming the fuzzer,
# after the rest have run. FUZZ_PARALLEL fuzzers run at once (default 1).
# usage: scripts/fuzz.sh SECONDS [NAME...]   (NAME: save_loader, script_reader, ...)
# FUZZ_BUILD=DIR uses fuzzers already built in DIR (named fuzz_NAME) and builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz.sh SECONDS [NAME...]}
shift
build=${FUZZ_BUILD:-}
if [ -z "$build" ]; then
    command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed" >&2; exit 2; }
    build=build/fuzz
    CXX=clang++ cmake -S . -B "$build" -DLUMIVALE_FUZZ=ON -DLUMIVALE_TESTS=OFF \
        -DLUMIVALE_BENCH=OFF >/dev/null
    cmake --build "$build" -j"${FUZZ_JOBS:-2}"
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for f in fuzz/*.cpp; do
        n=${f##*/}
        names+=("${n%.cpp}")
    done
fi
for name in "${names[@]}"; do
    [ -x "$build/fuzz_$name" ] || { echo "fuzz: no fuzzer named $name in $build" >&2; exit 2; }
done
logs=$build/logs
mkdir -p "$logs"
corpora=${FUZZ_CORPUS:-fuzz/corpus}
parallel=${FUZZ_PARALLEL:-1}

# One fuzzer, start to end: its figures (or its finding) go to <name>.result.
fuzz_one() {
    local name=$1 log=$logs/$1.log result=$logs/$1.result corpus=$corpora/$1
    mkdir -p "$corpus"
    rm -f "$result"
    local status=0
    # A finding leaves its input as fuzz/crash-* (or leak-*, timeout-*).
    "$build/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=fuzz/ \
        "$corpus" >"$log" 2>&1 || status=$?
    local runs
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
    if [ "$status" -eq 0 ]; then
        echo "$name: ${runs:-?} executions in $seconds s" >"$result"
    else
        echo "$name: FOUND A FAULT (exit $status) after ${runs:-?} executions; see $log" >"$result"
    fi
    cat "$result"
}

echo "fuzz: ${names[*]} for $seconds s each, $parallel at a time; logs in $logs"
running=0
for name in "${names[@]}"; do
    fuzz_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

failed=()
echo "fuzz: summary"
for name in "${names[@]}"; do
    result=$logs/$name.result
    if [ ! -s "$result" ]; then
        echo "$name: no figures (the fuzzer did not finish)"
        failed+=("$name")
        continue
    fi
    cat "$result"
    grep -q "FOUND A FAULT" "$result" && failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    for name in "${failed[@]}"; do tail -n 40 "$logs/$name.log" >&2; done
    echo "fuzz: a fault was found by: ${failed[*]}" >&2
    exit 1
fi
echo "fuzz: no finding"
