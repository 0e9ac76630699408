"""The hung-disk case of a folder that holds a symbolic link into the hung mount: the folder lists
at once, its other entries with the link, while the link's target does not answer."""
import os

from atspi_driver import *  # noqa: F401,F403
from hang_driver import write_files
from steps_hang_close import choose_home

LINKS_ROWS = ["one.txt", "to-mnt"]


def links_home(home, backing):
    """~/Links holds one.txt and to-mnt, a link to ~/mnt, the mount (holding inside.txt)"""
    write_files(backing, ["inside.txt"])
    write_files(home, ["Links/one.txt"])
    os.symlink("../mnt", os.path.join(home, "Links", "to-mnt"))
    mountpoint = os.path.join(home, "mnt")
    os.makedirs(mountpoint)
    return mountpoint


def find_links(s):
    """Chooses the home folder and finds the row Links, for the double-click once the mount hangs."""
    if not choose_home(s):
        return False
    cell = wait_for(lambda: first_cell_named(s.rows, "Links"), 10)
    if not check(cell is not None, "the list shows the home folder's row Links: %s" % row_names(s.rows)):
        return False
    s.links_at = centre(cell)
    return True


def open_links(s):
    click(None, "b1d", at=s.links_at)


def links_listed(s):
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "Links", LINKS_ROWS), 5),
                 "Links opens and lists its entries: %s" % describe(s.tree, s.rows))
