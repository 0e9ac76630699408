#!/bin/sh
# The list fill of run.sh with the accessibility bridge on, as a screen-reader user has it: a
# private X display and session bus (the accessibility bus and registry start on demand there),
# a listener standing in for the screen reader, the xcb platform and QT_LINUX_ACCESSIBILITY_ALWAYS_ON.
# The freeze column is what matters: the window must answer throughout the fill.
#   bench/listpane/run_a11y.sh [build dir] ; COUNT=1000000 ROUNDS=5 by default, MODES="names ours"
set -eu
here=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-build}" && pwd)
export COUNT=${COUNT:-1000000} ROUNDS=${ROUNDS:-5} MODES=${MODES:-names ours} QFSM=0
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
# Nothing of the user's own: a home of its own for the run.
mkdir -p "$state/home"
export HOME="$state/home" XDG_CONFIG_HOME="$state/home/.config" XDG_DATA_HOME="$state/home/.local/share" \
    XDG_CACHE_HOME="$state/home/.cache" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset XDG_RUNTIME_DIR
export HERE="$here" BUILD STATE="$state"
"$here/../../scripts/on-private-display" --screen 1024x768x24 dbus-run-session -- sh -c '
    /usr/bin/python3 "$HERE/a11y_listener.py" "$STATE/ready" &
    listener=$!
    i=0
    while [ ! -s "$STATE/ready" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done
    [ -s "$STATE/ready" ] || { echo "the accessibility listener did not start" >&2; kill $listener; exit 1; }
    status=0
    "$HERE/run.sh" "$BUILD" || status=$?
    kill $listener; wait $listener 2>/dev/null || true
    exit $status'
