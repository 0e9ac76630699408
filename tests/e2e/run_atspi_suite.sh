#!/bin/sh
# Runs the AT-SPI suite on a private virtual display with a private session bus. The bus starts
# inside the display, so that it sees DISPLAY (synthetic input and the accessibility bus need it).
#   run_atspi_suite.sh <program>
set -eu
here=$(dirname "$0")
exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- /usr/bin/python3 "$here/atspi_suite.py" "$1"
