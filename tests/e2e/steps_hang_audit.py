"""The hung-disk case of a paste with the keys into a folder whose disk hangs: whether the folder
takes new items is asked of the disk off the window, so the window answers; the paste goes in once
the disk answers."""
import os

from atspi_driver import *  # noqa: F401,F403
from hang_driver import write_files
from steps_hang_close import choose_home
from steps_hang_paste import keys

MOUNT_ROWS = ["one.txt", "two.txt"]
NOTE = "note.txt"


def note_and_mount_home(home, backing):
    """~/note.txt is to be pasted into ~/mnt, the mount (holding one.txt, two.txt)"""
    write_files(backing, MOUNT_ROWS)
    write_files(home, [NOTE])
    mountpoint = os.path.join(home, "mnt")
    os.makedirs(mountpoint)
    return mountpoint


def copy_note_and_open_mount(s):
    """Copies note.txt with Ctrl+C and opens the mount in the list by a double-click, while the
    mount answers."""
    if not choose_home(s) or s.select_row(NOTE) is None:
        return False
    keys("ctrl+c")
    cell = first_cell_named(s.rows, "mnt")
    if not check(cell is not None, "the list shows the row mnt: %s" % row_names(s.rows)):
        return False
    click(cell, "b1d")
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "mnt", MOUNT_ROWS), 10),
                 "a double-click opens mnt: %s" % describe(s.tree, s.rows))


def paste_key(s):
    keys("ctrl+v")


def nothing_pasted_yet(s):
    """The list stays as it was, and the mount holds nothing new (read in the backing folder, so
    that no call of the test's reaches the mount)."""
    return check(row_names(s.rows) == MOUNT_ROWS and NOTE not in os.listdir(s.mount.backing),
                 "while the mount hangs the list shows %s and nothing is pasted: %s, %s"
                 % (MOUNT_ROWS, row_names(s.rows), os.listdir(s.mount.backing)))


def note_pasted(s):
    arrived = wait_for(lambda: NOTE in os.listdir(s.mount.backing), 10)
    check(arrived, "once the mount answers, note.txt is pasted into it: %s" % os.listdir(s.mount.backing))
    listed = wait_for(lambda: NOTE in row_names(s.rows), 10)
    return check(listed, "and the list shows it: %s" % row_names(s.rows)) and bool(arrived)
