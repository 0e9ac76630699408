"""The hung-disk case of the tree: a folder that holds a symbolic link into the hung mount opens
in the tree at once, with its other sub-folders, while the link's target does not answer; the
link comes in among them once it does."""
import os

from atspi_driver import *  # noqa: F401,F403
from hang_driver import write_files
from steps_hang_close import choose_home


HOME_ROWS = ["Links", "mnt"]
LINKS_NODES = ["docs", "to-mnt"]


def tree_links_home(home, backing):
    """~/Links holds the folder docs, the file one.txt and to-mnt, a link to ~/mnt, the mount
    (holding the folder inside)"""
    write_files(backing, ["inside/"])
    write_files(home, ["Links/docs/", "Links/one.txt"])
    os.symlink("../mnt", os.path.join(home, "Links", "to-mnt"))
    mountpoint = os.path.join(home, "mnt")
    os.makedirs(mountpoint)
    return mountpoint


def expand_button(cell):
    """Where a tree row's expand button is: in the indentation just before its text and icon."""
    box = cell.get_extents(Atspi.CoordType.SCREEN)
    return box.x - 9, box.y + box.height // 2


def find_links_in_tree(s):
    """Chooses the home folder, opens its node in the tree by its expand button (the list stays on
    the home folder) and finds Links' expand button, to be clicked once the mount hangs."""
    if not choose_home(s):
        return False
    home = wait_for(lambda: next((c for c in first_cells(s.tree) if has_state(c, Atspi.StateType.SELECTED)), None), 10)
    if not check(home is not None, "the tree selects the home folder: %s" % describe(s.tree, s.rows)):
        return False
    click(None, "b1c", at=expand_button(home))
    links = wait_for(lambda: first_cell_named(s.tree, "Links"), 10)
    if not check(links is not None, "the home node opens and shows Links: %s" % shown_of(s.tree, HOME_ROWS)):
        return False
    s.links_button = expand_button(links)
    return True


def expand_links(s):
    click(None, "b1c", at=s.links_button)


def shown_of(tree, names):
    """Which of these names the tree shows (its rows are the whole way from the desktop down)."""
    rows = set(row_names(tree))
    return [name for name in names if name in rows]


def links_opened_without_the_link(s):
    shown = wait_for(lambda: "docs" in shown_of(s.tree, LINKS_NODES) and shown_of(s.tree, LINKS_NODES), 5)
    return check(shown == ["docs"], "Links opens at once with docs, the link still being asked: %s"
                 % shown_of(s.tree, LINKS_NODES))


def link_came_in(s):
    return check(wait_for(lambda: shown_of(s.tree, LINKS_NODES) == LINKS_NODES, 5),
                 "the link comes in beside docs once the mount answers: %s" % shown_of(s.tree, LINKS_NODES))
