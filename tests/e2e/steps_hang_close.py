"""The hung-disk cases of closing: the window closes at once and the process ends while a read of
the program's is stuck on the mount."""
from atspi_driver import *  # noqa: F401,F403
from atspi_suite import choose_by_typing

KEY_F5 = 0xffc2

MOUNT_ROWS = ["one.txt", "two.txt"]


def choose_home(s):
    """Chooses the home folder, CSIDL_PROFILE, by typing into the selector."""
    return choose_by_typing(s, "CSIDL_PROF", "$28 / 40")


def open_mount_in_list(s):
    """Chooses the home folder and opens the mount, ~/mnt, in the list by a double-click on its
    row, while the mount answers."""
    if not choose_home(s):
        return False
    cell = wait_for(lambda: first_cell_named(s.rows, "mnt"), 10)
    if not check(cell is not None, "the list shows the home folder's row mnt: %s" % row_names(s.rows)):
        return False
    click(cell, "b1d")
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "mnt", MOUNT_ROWS), 10),
                 "a double-click opens mnt: %s" % describe(s.tree, s.rows))


def reread_list(s):
    """F5 in the list, which has the focus since the double-click: the list reads its folder again."""
    press(KEY_F5)
