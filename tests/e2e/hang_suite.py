#!/usr/bin/python3
"""The hung-disk cases: the real program with part of its HOME on a mount whose calls wait until
released (tests/hang/hangfs.c), a row of CASES each, each against a fresh program and HOME. How a
case runs, and what a row holds, is in hang_driver.py.

Run inside a private X display and session bus, as the AT-SPI suite runs:
    run_atspi_suite.sh <program> hang_suite.py
with VIRELDO_HANGFS naming the fixture's program (ctest HangSuite does both). Without hangfs the
suite skips (exit code 77), and fails where CI=true.
"""
import os
import sys
import time

import atspi_driver
from atspi_driver import check
from hang_driver import Case, mount_at, run_case
from hangfs import HangfsMissing, hangfs_program
import steps_hang_close as close

SKIPPED = 77

CASES = [
    Case("close_while_list_reads_hung_folder", mount_at("mnt", close.MOUNT_ROWS),
         prepare=close.open_mount_in_list, action=close.reread_list, closes=True),
]


def main(program, wanted):
    try:
        hangfs_program()
    except HangfsMissing as missing:
        if os.environ.get("CI") == "true":
            check(False, str(missing))
            return
        print("skip  the hung-disk cases: %s" % missing, flush=True)
        sys.exit(SKIPPED)
    ids = [case.id for case in CASES]
    check(len(set(ids)) == len(ids), "each hung case has a name of its own: %s" % ids)
    for case in CASES:
        if not wanted or case.id in wanted:
            run_case(program, case)


if __name__ == "__main__":
    started = time.monotonic()
    # Further arguments name the cases to run (all by default).
    main(sys.argv[1], sys.argv[2:])
    print("%d failed (%.1f s)" % (len(atspi_driver.failures), time.monotonic() - started))
    sys.exit(1 if atspi_driver.failures else 0)
