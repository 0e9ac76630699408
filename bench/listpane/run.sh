#!/bin/sh
# Generates a test folder in /tmp and runs the modes of listpane_bench interleaved, each in a fresh
# process, then prints the medians.
#   bench/listpane/run.sh [build dir] ; COUNT=100000 ROUNDS=5 SEED=42 by default
#   QFSM=0 leaves QFileSystemModel out (it takes minutes at a million entries).
#   MODES overrides the modes run (e.g. MODES="names ours").
set -eu
here=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build}
BENCH="$BUILD/bench/listpane/listpane_bench"
COUNT=${COUNT:-100000}
ROUNDS=${ROUNDS:-5}
QFSM=${QFSM:-1}
if [ "$QFSM" = 0 ]; then MODES=${MODES:-names floor ours refresh}; else MODES=${MODES:-names floor ours refresh qfsm}; fi
SEED=${SEED:-42}
DIR=${DIR:-/tmp/vireldo-listpane-bench-$COUNT-$SEED}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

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
    for mode in $MODES; do
        line=$("$BENCH" "$mode" "$DIR" 2>/dev/null | grep '^mode=' || true)
        echo "round $round: $line"
        echo "$line" >> "$RESULTS"
    done
    round=$((round + 1))
done

. "$here/../medians.sh"
echo
echo "medians over $ROUNDS rounds, $DIR:"
# shellcheck disable=SC2086
print_medians $MODES
names=$(median names ms); floor=$(median floor ms); ours=$(median ours ms); qfsm=$(median qfsm ms)
awk -v n="$names" -v f="$floor" -v o="$ours" -v q="$qfsm" 'BEGIN {
    if (n != "n/a") printf "ours / names = %.2f (goal at 1,000,000: <= 3)\n", o / n
    if (f != "n/a") printf "ours / floor = %.2f (goal at 100,000: <= 0.5)\n", o / f
    if (q != "n/a") printf "qfsm / ours = %.1f (goal >= 20)\n", q / o
}'
