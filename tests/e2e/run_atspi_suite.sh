#!/bin/sh
# Runs the AT-SPI suite on a private virtual display with a private session bus. The bus starts
# inside the display, so that it sees DISPLAY (synthetic input and the accessibility bus need it).
#   run_atspi_suite.sh <program> [<suite script> [<its further arguments>...]]
# The suite script is atspi_suite.py unless named (hang_suite.py, the hung-disk cases, runs so too).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
# Under AddressSanitizer, leaks are told by their whole stack: a suppression of a leak that is
# Qt's own (tests/sanitizers/lsan.supp) names a frame below the few the fast unwinder sees.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
    export ASAN_OPTIONS
fi
program=$1
suite=${2:-$here/atspi_suite.py}
shift
[ $# -eq 0 ] || shift
exec "$here/../../scripts/on-private-display" --screen 1024x768x24 \
    dbus-run-session -- /usr/bin/python3 "$suite" "$program" "$@"
