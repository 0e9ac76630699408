#!/bin/sh
# Runs the AT-SPI suite on a private virtual display with a private session bus. The bus starts
# inside the display, so that it sees DISPLAY (synthetic input and the accessibility bus need it).
#   run_atspi_suite.sh <program> [<suite script> [<its further arguments>...]]
# The suite script is atspi_suite.py unless named (hang_suite.py, the hung-disk cases, runs so too).
# Xvfb picks a free display number itself (-displayfd): other tests start displays of their own
# at the same time, and a number chosen beforehand could be taken by the time the server starts.
set -eu
here=$(dirname "$0")
state=$(mktemp -d)
# -noreset: by default the server resets whenever its last client leaves, dropping what clients
# left on the root window; the accessibility bus launcher connects and leaves before the program
# comes, and the program's connection then sometimes met the reset and failed.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" 2>"$state/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$state"' EXIT
i=0
while [ ! -s "$state/display" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
if [ ! -s "$state/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$state/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$(cat "$state/display")
export DISPLAY
# The number is written once the server listens; wait until it also answers a client.
i=0
until xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -ge 100 ] || ! kill -0 $xvfb 2>/dev/null; then
        echo "Xvfb on $DISPLAY does not answer:" >&2
        cat "$state/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
# Under AddressSanitizer, leaks are told by their whole stack: a suppression of a leak that is
# Qt's own (tests/sanitizers/lsan.supp) names a frame below the few the fast unwinder sees.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    export ASAN_OPTIONS
fi
status=0
program=$1
suite=${2:-$here/atspi_suite.py}
shift
[ $# -eq 0 ] || shift
dbus-run-session -- /usr/bin/python3 "$suite" "$program" "$@" || status=$?
if [ $status -ne 0 ] && [ -s "$state/xvfb.log" ]; then
    echo "Xvfb's log:" >&2
    cat "$state/xvfb.log" >&2
fi
exit $status
