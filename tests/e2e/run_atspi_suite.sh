#!/bin/sh
# Runs the AT-SPI suite on a private virtual display with a private session bus. The bus starts
# inside the display, so that it sees DISPLAY (synthetic input and the accessibility bus need it).
#   run_atspi_suite.sh <program>
# The display number: a server that picks its own (-displayfd) tries each number from 0 up, and
# on the way replaces the socket of a server it finds there before it sees that server's lock; a
# client that connects at that moment reaches the wrong server, and the program then fails to
# start. Other tests start such servers at the same time, so this one takes a number far above
# theirs (a random one: another run of this suite may be starting too), and the next if it is taken.
set -eu
here=$(dirname "$0")
state=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$state"' EXIT
number=$(shuf -i 1000-30000 -n 1)
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    : >"$state/display"
    Xvfb :$number -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" 2>"$state/xvfb.log" &
    xvfb=$!
    # The number is written once the server listens; a taken number ends the server instead.
    i=0
    while [ ! -s "$state/display" ] && kill -0 $xvfb 2>/dev/null && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
    [ -s "$state/display" ] && break
    kill $xvfb 2>/dev/null || true
    wait $xvfb 2>/dev/null || true
    xvfb=
    number=$((number + 1))
done
if [ -z "$xvfb" ]; then
    echo "Xvfb did not start:" >&2
    cat "$state/xvfb.log" >&2
    exit 1
fi
DISPLAY=:$number
export DISPLAY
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
dbus-run-session -- /usr/bin/python3 "$here/atspi_suite.py" "$1"
