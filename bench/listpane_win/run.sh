#!/bin/sh
# Generates a test folder in /tmp (Wine sees it as Z:\tmp\...) and runs the two modes of
# listpane_win_bench interleaved under Wine, each in a fresh process on a private virtual display
# and Wine prefix, then prints the medians.
#   bench/listpane_win/run.sh [Windows build dir] ; COUNT=100000 ROUNDS=5 SEED=42 by default
# MODES=selectall COUNT=20000 times Ctrl+A on the filled list instead (with a change handler that
# runs the message pump, as the program's own does); entries= is then the number of reports.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build-win}" && pwd)
BENCH="$BUILD/bench/listpane_win/listpane_win_bench.exe"
WINE_RUN="$here/../../cmake/toolchains/wine-run"
COUNT=${COUNT:-100000}
ROUNDS=${ROUNDS:-5}
SEED=${SEED:-42}
DIR=${DIR:-/tmp/vireldo-listpane-win-$COUNT-$SEED}
WINDIR="Z:$(printf '%s' "$DIR" | tr / '\\')"

[ -f "$BENCH" ] || { echo "build listpane_win_bench first: cmake --build $BUILD --target listpane_win_bench" >&2; exit 2; }
run() { "$here/../../scripts/on-private-display" "$WINE_RUN" "$BUILD/wine" "$BENCH" "$@"; }
[ -d "$DIR" ] || "$here/generate.sh" "$DIR" "$COUNT" "$SEED"
RESULTS=$(mktemp)
trap 'rm -f "$RESULTS"' EXIT
# Warm the cache once, so that no mode pays for the first read of the folder.
run floor "$WINDIR" > /dev/null
if [ "${MODES:-}" = selectall ]; then
    round=1
    while [ "$round" -le "$ROUNDS" ]; do
        line=$(run selectall "$WINDIR" 2>/dev/null | tr -d '\r' | grep '^mode=' || true)
        echo "round $round: $line"
        echo "$line" >> "$RESULTS"
        round=$((round + 1))
    done
    . "$here/../medians.sh"
    echo
    printf "medians over %s rounds, %s:\n" "$ROUNDS" "$WINDIR"
    print_medians selectall
    exit 0
fi
round=1
while [ "$round" -le "$ROUNDS" ]; do
    for mode in floor ours; do
        line=$(run "$mode" "$WINDIR" 2>/dev/null | tr -d '\r' | grep '^mode=' || true)
        echo "round $round: $line"
        echo "$line" >> "$RESULTS"
    done
    round=$((round + 1))
done

. "$here/../medians.sh"
echo
printf "medians over %s rounds, %s:\n" "$ROUNDS" "$WINDIR"
print_medians floor ours
echo "ours: the first screen's own icons settled after $(median ours icons_ms) ms (median icons_ms)"
floor=$(median floor ms); ours=$(median ours ms); freeze=$(median ours freeze_ms)
awk -v f="$floor" -v o="$ours" -v z="$freeze" 'BEGIN { printf "ours / floor = %.2f (goal <= 1.5), longest freeze %.0f ms (goal < 100)\n", o / f, z }'
