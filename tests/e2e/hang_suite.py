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
import steps_hang_details as details
import steps_hang_paste as paste
import steps_hang_menu as menu
import steps_hang_tree as tree
import steps_hang_select as select
import steps_hang_audit as audit

SKIPPED = 77

CASES = [
    Case("close_while_list_reads_hung_folder", mount_at("mnt", close.MOUNT_ROWS),
         prepare=close.open_mount_in_list, action=close.reread_list, closes=True),
    Case("folder_with_link_into_hung_mount_lists_at_once", links.links_home,
         prepare=links.find_links, action=links.open_links, while_hung=links.links_listed, released=links.links_listed),
    Case("home_chosen_while_it_holds_hung_mount_paints_at_once", details.home_with_mount_and_file,
         prepare=details.focus_selector, action=details.choose_home_by_typing,
         while_hung=details.home_listed_without_the_mounts_date, released=details.the_mounts_date_fills_in),
    Case("properties_of_a_hung_row_open_at_once", mount_at("mnt", close.MOUNT_ROWS),
         prepare=paste.select_mounted_row, action=paste.properties_key, while_hung=paste.properties_open_reading,
         released=paste.properties_filled_in),
    Case("cancel_of_a_paste_the_mount_holds_answers_at_once", paste.paste_home,
         prepare=paste.start_slow_paste, action=paste.click_cancel, while_hung=paste.cancel_answered,
         released=paste.paste_cancelled_cleanly),
    Case("close_while_a_paste_is_held", paste.paste_home,
         prepare=paste.start_slow_paste, action=paste.no_input, closes=True,
         after_end=paste.paste_left_nothing),
    Case("right_click_on_hung_mount_point_shows_menu_at_once", mount_at("mnt", menu.MOUNT_ROWS),
         prepare=menu.find_mount_row, action=menu.right_click_mount_row, while_hung=menu.menu_waits_for_the_disk,
         released=menu.menu_takes_the_answer),
    Case("tree_opens_folder_with_link_into_hung_mount_at_once", tree.tree_links_home,
         prepare=tree.find_links_in_tree, action=tree.expand_links,
         while_hung=tree.links_opened_without_the_link, released=tree.link_came_in),
    Case("start_with_desktop_on_hung_mount", select.desktop_home, hung_at_start=True,
         while_hung=select.window_shows_first_entry, released=select.desktop_filled),
    Case("choose_documents_on_hung_mount", select.documents_home, prepare=select.focus_selector,
         action=select.type_documents, while_hung=select.documents_asked, released=select.documents_shown),
    Case("choose_another_entry_while_documents_hang", select.documents_home, prepare=select.focus_selector,
         action=select.type_documents_then_appdata, while_hung=select.appdata_shown, released=select.appdata_shown),
    Case("close_while_documents_are_asked", select.documents_home, prepare=select.focus_selector,
         action=select.type_documents, closes=True),
    Case("click_into_path_box_while_its_folder_hangs", select.documents_home, prepare=select.show_documents,
         action=select.click_path_box, while_hung=select.documents_stay, released=select.documents_stay),
    Case("open_hung_folder_from_the_list", select.documents_home, prepare=select.find_papers_row,
         action=select.open_papers, while_hung=select.papers_opening, released=select.papers_listed),
    Case("paste_with_keys_into_hung_folder", audit.note_and_mount_home, prepare=audit.copy_note_and_open_mount,
         action=audit.paste_key, while_hung=audit.nothing_pasted_yet, released=audit.note_pasted),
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
