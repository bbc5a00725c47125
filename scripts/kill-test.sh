#!/usr/bin/env bash
# Kills the game N times at random moments while the autoplayer plays and saves, and after
# each kill checks what a player would find: the save is the previous complete one byte for
# byte or a new complete one, it decodes, and the best score never went down.
# usage: scripts/kill-test.sh N [PROGRAM]   (PROGRAM: build/release/lumivale, else build/asan)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:?usage: kill-test.sh N [PROGRAM]}
program=${2:-}
if [ -z "$program" ]; then
    for p in build/release/lumivale build/asan/lumivale; do
        [ -x "$p" ] && program=$p && break
    done
fi
[ -x "$program" ] || { echo "kill-test: no game program; build one first" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# The kill moments come from this seed, so a failing series can be told apart and rerun.
seed=${KILL_TEST_SEED:-$$}
RANDOM=$seed
echo "kill-test: $kills kills of $program (KILL_TEST_SEED=$seed)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
save="$data/Saves/LumivaleSave .json"
mkdir -p "$data"

fail() { echo "kill-test: after kill $1: $2" >&2; exit 1; }
best=0
changes=0
for ((i = 1; i <= kills; i++)); do
    had_save=0
    if [ -e "$save" ]; then cp "$save" "$work/previous"; had_save=1; fi
    # A twentieth of a second up to a second (or KILL_TEST_MAX_MS, for a slow sanitizer build
    # on a busy machine): the start, the load, runs and their saves.
    delay_ms=$((50 + RANDOM % (${KILL_TEST_MAX_MS:-1000} - 50)))
    "$program" --headless --bot --runs 1000 --fps 20 --seed "$i" --data-dir "$data" \
        >/dev/null 2>"$work/log" &
    pid=$!
    if [ "$had_save" = 0 ]; then
        # Until a first save exists a kill proves nothing, and a loaded machine can take
        # longer than any delay to get there: wait for it (at most five minutes), then kill.
        for ((tries = 0; tries < 3000; tries++)); do
            [ -e "$save" ] && break
            sleep 0.1
        done
    else
        sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    fi
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/log"; then
        cat "$work/log" >&2
        fail "$i" "the game reported a memory fault"
    fi

    if [ ! -e "$save" ]; then
        [ "$had_save" = 0 ] && continue
        fail "$i" "the save file is gone"
    fi
    ((i % 100 == 0)) && echo "kill-test: $i kills, $changes new saves, best score $best"
    if [ "$had_save" = 1 ] && cmp -s "$save" "$work/previous"; then continue; fi
    # Not the old bytes: it must be a whole new save.
    "$program" --check-save "$save" >"$work/check" 2>&1 ||
        { cat "$work/check" >&2; fail "$i" "the save does not decode (killed after ${delay_ms} ms)"; }
    score=$(awk '$1 == "maxScore" {print $2}' "$work/check")
    [ "$score" -ge "$best" ] || fail "$i" "the best score went down from $best to $score"
    best=$score
    changes=$((changes + 1))
    backup="$save.bak"
    if [ -e "$backup" ]; then
        "$program" --check-save "$backup" >/dev/null 2>"$work/check" ||
            { cat "$work/check" >&2; fail "$i" "the backup save does not decode"; }
    fi
done
# Kills that never let a save happen prove nothing; a lock left by a killed game would
# also show here, as the next games could not save.
[ "$changes" -gt 0 ] || { echo "kill-test: no save was ever written" >&2; exit 1; }
echo "kill-test: $kills kills, $changes new saves, every save whole; best score $best"
