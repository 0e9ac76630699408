#!/bin/sh
# Generates a test folder in /tmp and runs the three modes of listpane_bench interleaved, each in
# a fresh process, then prints the medians.
#   bench/listpane/run.sh [build dir] ; COUNT=100000 ROUNDS=5 SEED=42 by default
set -eu
here=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build}
BENCH="$BUILD/bench/listpane/listpane_bench"
COUNT=${COUNT:-100000}
ROUNDS=${ROUNDS:-5}
SEED=${SEED:-42}
DIR=${DIR:-/tmp/vireldo-listpane-bench-$COUNT-$SEED}
export QT_QPA_PLATFORM=offscreen

[ -x "$BENCH" ] || { echo "build listpane_bench first: ninja -C $BUILD listpane_bench" >&2; exit 2; }
if [ ! -d "$DIR" ]; then
    "$BENCH" generate "$DIR" "$COUNT" "$SEED"
fi
RESULTS=$(mktemp)
trap 'rm -f "$RESULTS"' EXIT
# Warm the cache once, so that no mode pays for the first read of the folder.
"$BENCH" floor "$DIR" > /dev/null
round=1
while [ "$round" -le "$ROUNDS" ]; do
    for mode in floor ours qfsm; do
        line=$("$BENCH" "$mode" "$DIR" 2>/dev/null | grep '^mode=' || true)
        echo "round $round: $line"
        echo "$line" >> "$RESULTS"
    done
    round=$((round + 1))
done

. "$here/../medians.sh"
echo
echo "medians over $ROUNDS rounds, $DIR:"
print_medians floor ours qfsm
floor=$(median floor ms); ours=$(median ours ms); qfsm=$(median qfsm ms)
awk -v f="$floor" -v o="$ours" -v q="$qfsm" 'BEGIN { printf "ours / floor = %.2f (goal <= 0.5), qfsm / ours = %.1f (goal >= 20)\n", o / f, q / o }'
