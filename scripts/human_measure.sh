#!/bin/sh
# Measures how the climb plays by hand: the autoplayer with a person's limits (--bot human)
# plays one run from a fresh data folder for each of SEEDS seeds (40 unless given), without
# advertisements, so a run is one life. Prints each run's lines, then the median height, the
# share of runs past 20 m and the runs whose first life ended within 5 s of the first jump.
#
#   scripts/human_measure.sh [BINARY] [SEEDS]
set -eu
binary=${1:-build/release/lumivale}
seeds=${2:-40}
if [ ! -x "$binary" ]; then
    echo "human_measure: no game at $binary (build it: cmake --preset release && cmake --build build/release)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed=1
while [ "$seed" -le "$seeds" ]; do
    mkdir "$work/$seed"
    "$binary" --headless --quiet --seed "$seed" --data-dir "$work/$seed" --ads none \
        --bot human --runs 1 >"$work/$seed.out"
    sed "s/^run 1:/seed $seed:/" "$work/$seed.out"
    seed=$((seed + 1))
done
cat "$work"/*.out | awk '
    /: score / { split($0, a, "score "); split(a[2], b, ","); scores[n++] = b[1] + 0 }
    /first life/ { split($0, a, "life "); if (a[2] + 0 < 5) early++ }
    END {
        if (n == 0) { print "human_measure: no run finished" > "/dev/stderr"; exit 1 }
        for (i = 0; i < n; i++) for (j = i + 1; j < n; j++)
            if (scores[j] < scores[i]) { t = scores[i]; scores[i] = scores[j]; scores[j] = t }
        median = n % 2 ? scores[(n - 1) / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2
        for (i = 0; i < n; i++) if (scores[i] > 20) past++
        printf "runs %d: median height %g m, past 20 m %d%%, first life under 5 s %d\n",
               n, median, 100 * past / n, early
    }'
