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
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import atspi_driver
from atspi_driver import check, program_command, program_environment, stop_program
from hang_driver import Case, mount_at, run_case
from hangfs import HangfsMissing, hangfs_program, responsive
import steps_hang_close as close
import steps_hang_links as links

SKIPPED = 77

CASES = [
    Case("close_while_list_reads_hung_folder", mount_at("mnt", close.MOUNT_ROWS),
         prepare=close.open_mount_in_list, action=close.reread_list, closes=True),
    Case("folder_with_link_into_hung_mount_lists_at_once", links.links_home,
         prepare=links.find_links, action=links.open_links, while_hung=links.links_listed, released=links.links_listed,
         today="fails: the tree reads the folder on the GUI thread, and the list's read waits on the link's target"),
]


def check_probe(program):
    """The probe itself: it passes for a window that runs and fails for one whose process is
    stopped, so that a case's pass means the window answered."""
    print("----  the probe tells a window that answers from one that does not", flush=True)
    home = tempfile.mkdtemp(prefix="vireldo-hang-probe-")
    process = subprocess.Popen(program_command(program), env=program_environment(home))
    try:
        running = responsive(process.pid)
        check(running, "the running window answers the ping: %s" % running)
        process.send_signal(signal.SIGSTOP)
        stopped = responsive(process.pid, find_seconds=0)
        process.send_signal(signal.SIGCONT)
        check(not stopped and stopped.worst_ms is not None,
              "the stopped window does not: %s" % stopped)
    finally:
        process.send_signal(signal.SIGCONT)
        stop_program(process)
        shutil.rmtree(home, ignore_errors=True)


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
    if not wanted:
        check_probe(program)
    for case in CASES:
        if not wanted or case.id in wanted:
            run_case(program, case)


if __name__ == "__main__":
    started = time.monotonic()
    # Further arguments name the cases to run (all by default).
    main(sys.argv[1], sys.argv[2:])
    print("%d failed (%.1f s)" % (len(atspi_driver.failures), time.monotonic() - started))
    sys.exit(1 if atspi_driver.failures else 0)
