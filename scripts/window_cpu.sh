#!/usr/bin/env bash
# The CPU a real window costs a frame: the game in a window under Xvfb, the autoplayer
# playing, at 540x960 and 1080x1920. Each size runs twice, for a short and a long stretch of
# frames; the difference in the process's user+sys CPU time (/usr/bin/time), divided by the
# difference in frames, is the cost of a frame without the start. The same difference in
# wall time gives the frames per second the window holds (60 at most: the frame limiter).
#
#   scripts/window_cpu.sh                      # build/release/lumivale, 600 frames a size
#   GAME=build/bench/lumivale FRAMES=1200 scripts/window_cpu.sh
#   CALLGRIND=1 scripts/window_cpu.sh          # also instructions a frame (slow: minutes)
#   RUNS=5 scripts/window_cpu.sh               # each size five times: the median run
#
# On a shared machine the times move from run to run; with RUNS the run of median CPU a frame
# is printed, with the range of the CPU figures beside it.
#
# Extra arguments go to the game (e.g. --seed 2). SDL_RENDER_DRIVER in the environment picks
# SDL's renderer as usual.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${GAME:-build/release/lumivale}
frames=${FRAMES:-600}
warmup=${WARMUP:-60}
runs=${RUNS:-1}
sizes=${SIZES:-540x960 1080x1920}

for tool in xvfb-run /usr/bin/time; do
    if ! command -v "$tool" >/dev/null; then
        echo "window_cpu: $tool is missing (apt-get install xvfb time)" >&2
        exit 1
    fi
done
if [ ! -x "$game" ]; then
    echo "window_cpu: no game at $game (cmake --preset release && cmake --build build/release)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "CPU-seconds wall-seconds" of one windowed bot run of $2 frames at size $1.
run() {
    local size=$1 count=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/time -o "$work/time" -f "%U %S %e" \
        "$game" --bot --seed 1 --frames "$count" --screen "$size" --data-dir "$work/data" \
        "$@" >/dev/null 2>"$work/log" || {
        echo "window_cpu: the window run failed ($size, $count frames):" >&2
        tail -5 "$work/log" >&2
        exit 1
    }
    awk '{ printf "%s %s\n", $1 + $2, $3 }' "$work/time"
}

# Instructions of the whole process under callgrind for one run.
instructions() {
    local size=$1 count=$2
    shift 2
    xvfb-run -a -s "-screen 0 1280x1024x24" valgrind --tool=callgrind \
        --callgrind-out-file="$work/cg.out" "$game" --bot --seed 1 --frames "$count" \
        --screen "$size" --data-dir "$work/data" "$@" >/dev/null 2>"$work/cg.log" || {
        echo "window_cpu: the profiled window run failed ($size):" >&2
        tail -5 "$work/cg.log" >&2
        exit 1
    }
    awk '/^summary:|^totals:/ { print $2; exit }' "$work/cg.out"
}

echo "| Window (Xvfb, \`--bot\`, $frames frames) | CPU a frame | Cores | Frames a second |"
echo "|---|---|---|---|"
for size in $sizes; do
    : >"$work/runs"
    for ((i = 0; i < runs; ++i)); do
        rm -rf "$work/data"
        read -r short_cpu short_wall < <(run "$size" "$warmup" "$@")
        rm -rf "$work/data"
        read -r long_cpu long_wall < <(run "$size" $((warmup + frames)) "$@")
        # CPU and wall seconds a frame of this run.
        awk -v a="$short_cpu" -v b="$long_cpu" -v wa="$short_wall" -v wb="$long_wall" \
            -v n="$frames" 'BEGIN { printf "%.6f %.6f\n", (b - a) / n, (wb - wa) / n }' \
            >>"$work/runs"
    done
    sort -n "$work/runs" | awk -v s="$size" -v runs="$runs" '
        { cpu[NR] = $1; wall[NR] = $2 }
        END {
            m = int((NR + 1) / 2)
            cores = 0; fps = 0
            if (wall[m] > 0) { cores = cpu[m] / wall[m]; fps = 1 / wall[m] }
            range = ""
            if (runs > 1)
                range = sprintf(" (median of %d: %.1f-%.1f)", runs, cpu[1] * 1000, cpu[NR] * 1000)
            printf "| %s | %.1f ms%s | %.2f | %.0f |\n", s, cpu[m] * 1000, range, cores, fps
        }'
done

if [ "${CALLGRIND:-0}" = 1 ]; then
    cg_frames=${CALLGRIND_FRAMES:-100}
    echo
    echo "| Window under callgrind ($cg_frames frames) | Instructions a frame |"
    echo "|---|---|"
    for size in $sizes; do
        rm -rf "$work/data"
        short=$(instructions "$size" "$warmup" "$@")
        rm -rf "$work/data"
        long=$(instructions "$size" $((warmup + cg_frames)) "$@")
        awk -v s="$size" -v a="$short" -v b="$long" -v n="$cg_frames" \
            'BEGIN { printf "| %s | %.1f M |\n", s, (b - a) / n / 1e6 }'
    done
fi
