#!/usr/bin/env bash
# Builds the bench preset and prints the frame's cost figures side by side, each taken in
# this one run: instruction counts under callgrind (deterministic, whatever the machine's
# load) for the start, the game frame, the autoplayer and the physics layer, and timing
# ratios of the software renderer against bare SDL drawing the same frame, and (where Xvfb is
# installed) the CPU a real window costs a frame (scripts/window_cpu.sh).
#
#   scripts/bench.sh            # everything (about ten minutes on a quiet machine)
#   FRAMES=5000 scripts/bench.sh  # a shorter bot run for the frame's figures
set -euo pipefail
cd "$(dirname "$0")/.."

frames=${FRAMES:-20000}
seed=${SEED:-1}
jobs=${JOBS:-2}

./scripts/setup.sh
for tool in valgrind callgrind_annotate; do
    if ! command -v "$tool" >/dev/null; then
        echo "bench: $tool is missing (apt-get install valgrind, or run scripts/setup.sh)" >&2
        exit 1
    fi
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset bench "${launcher[@]}" >/dev/null
cmake --build build/bench -j"$jobs" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game=build/bench/lumivale

# Inclusive instructions of function $2 (its name as callgrind_annotate prints it, up to the
# opening parenthesis) in profile $1: the largest of the lines that name its object file in
# brackets (debug information can list a function under two spellings of its file).
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v name=":$2" '
            index($0, name) && / \[[^]]*\]$/ {
                count = $1; gsub(",", "", count)
                if (count ~ /^[0-9]+$/ && count + 0 > found + 0) found = count
            }
            END { print found ? found : 0 }'
}

total() {
    awk '/^summary:|^totals:/ { print $2; exit }' "$1"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
per() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.1f k", a / b / 1000; else print "n/a" }'; }
mega() { awk -v a="$1" 'BEGIN { printf "%.1f M", a / 1e6 }'; }

grind() {
    local out=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>"$out.log" || {
        echo "bench: the profiled run failed: $*" >&2
        tail -5 "$out.log" >&2
        exit 1
    }
}

echo "bench: the start under callgrind" >&2
# A script of one frame: the start and its first frame, without the state dump a run
# without a script prints at its end.
printf 'frames 1\n' >"$work/one_frame.txt"
grind "$work/start.out" "$game" --headless --quiet --script "$work/one_frame.txt" \
    --data-dir "$work/start"
start_total=$(total "$work/start.out")
start_game=$(inclusive "$work/start.out" "app::GameApp::GameApp(")
# The loader's own start: mapping and relocating the libraries before main.
start_loader=$(inclusive "$work/start.out" "_dl_start [")

echo "bench: $frames bot frames (seed $seed) under callgrind" >&2
grind "$work/frame.out" "$game" --headless --quiet --bot --seed "$seed" --frames "$frames" \
    --data-dir "$work/frame"
frame=$(inclusive "$work/frame.out" "app::GameApp::Frame(")
# The autoplayer is fed inside the frame, as the input's feeder (its BeforeFrame may be
# inlined there).
bot=$(inclusive "$work/frame.out" "app::Autoplayer::Feed(")
[ "$bot" != 0 ] || bot=$(inclusive "$work/frame.out" "app::Autoplayer::BeforeFrame(")
layer=$(inclusive "$work/frame.out" "engine::PhysicsWorld::FixedStep(")
box2d=$(inclusive "$work/frame.out" "b2World::Step(")

echo "bench: the software renderer against bare SDL (timed)" >&2
build/bench/bench_render_frame --benchmark_filter='BM_RenderFrame/|BM_BareSdlFrame' \
    >"$work/render.txt" 2>&1 || {
    cat "$work/render.txt" >&2
    exit 1
}

window=""
if command -v xvfb-run >/dev/null && command -v /usr/bin/time >/dev/null; then
    echo "bench: the game in a window under Xvfb (timed)" >&2
    window=$(GAME="$game" scripts/window_cpu.sh)
else
    echo "bench: no xvfb-run or /usr/bin/time: the window's figures are left out" >&2
fi

echo
echo "| Figure | Measured | Goal |"
echo "|---|---|---|"
echo "| Game frame (\`GameApp::Frame\`), instructions a frame, \`--bot --seed $seed --frames $frames\` | $(per "$frame" "$frames") | <= 30 k |"
echo "| The autoplayer's own cost a frame | $(per "$bot" "$frames") | <= 3 k |"
echo "| Physics layer / Box2D step inside it, instructions | $(ratio "$layer" "$box2d") x | <= 2 x |"
echo "| Whole frame / Box2D step, instructions | $(ratio "$frame" "$box2d") x | <= 3.5 x |"
echo "| Start to the first frame, instructions of the whole process (\`--headless\`, a one-frame script) | $(mega "$start_total") (building the game: $(mega "$start_game"); the dynamic loader before main: $(mega "$start_loader")) | <= 60 M |"
awk '/^  software frame/ { sub(/^  /, ""); print "| " $0 }' "$work/render.txt"
echo
echo "Box2D's step: $(per "$box2d" "$frames") instructions a frame; the physics layer $(per "$layer" "$frames")."
if [ -n "$window" ]; then
    echo
    echo "The window (goals: 540x960 <= 4 ms of CPU a frame; 1080x1920 60 frames a second on <= 1 core):"
    echo
    echo "$window"
fi
