#!/usr/bin/env bash
# Lets the autoplayer play two runs for each of SEEDS seeds in the sanitizer build, turning
# through frame rates, languages and the device set-up, so the paths a single setting never
# takes are played too. Any sanitizer report or a failed exit stops the soak and names the
# case, which can be rerun alone from the printed command line.
# usage: scripts/soak.sh SEEDS [PROGRAM]   (PROGRAM: build/asan/lumivale by default)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:?usage: soak.sh SEEDS [PROGRAM]}
program=${2:-build/asan/lumivale}
[ -x "$program" ] || { echo "soak: no game program at $program; build it first" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Reports must end the game with a failure too, not only print.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rates=(30 60 144)
langs=(en es de)
echo "soak: $seeds seeds of $program"
for ((seed = 1; seed <= seeds; seed++)); do
    # Periods 3, 3 (shifted every third seed) and 2: any three seeds see every rate and every
    # language, and eighteen see every mix of the three.
    fps=${rates[$(((seed - 1) % 3))]}
    lang=${langs[$(((seed - 1 + (seed - 1) / 3) % 3))]}
    device=()
    (((seed - 1) % 2 == 1)) && device=(--device)
    data=$work/data-$seed
    mkdir -p "$data"
    args=(--headless --bot --runs 2 --seed "$seed" --fps "$fps" --lang "$lang" "${device[@]}"
        --data-dir "$data")
    case_name="seed $seed, $fps fps, $lang${device:+, --device}"
    status=0
    "$program" "${args[@]}" >"$work/out" 2>"$work/log" || status=$?
    if grep -q "ERROR: AddressSanitizer\|ERROR: LeakSanitizer\|runtime error:" "$work/log" \
        "$work/out"; then
        cat "$work/log" >&2
        echo "soak: $case_name: a sanitizer report ($program ${args[*]})" >&2
        exit 1
    fi
    if [ "$status" -ne 0 ]; then
        tail -n 20 "$work/log" >&2
        echo "soak: $case_name: exit $status ($program ${args[*]})" >&2
        exit 1
    fi
    rm -rf "$data"
done
echo "soak: $seeds seeds, two runs each, no report"
