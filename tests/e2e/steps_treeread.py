"""Steps of the scenario table for reading folders: a folder that holds links lists every entry at
once, and each link takes its place once what it leads to is known."""
import os

from atspi_driver import *  # noqa: F401,F403
from steps_names import open_in_list
from steps_watch import choose_by_typing

LINKED_ROWS = ["docs", "to-docs", "a.txt", "dangling", "to-file"]


def step_links_list_with_their_kinds(s):
    """~/Linked holds the folder docs, the file a.txt, and links to each and to nothing: the list
    shows them all, the link to a folder among the folders; the tree shows both folders."""
    folder = os.path.join(s.home, "Linked")
    os.makedirs(os.path.join(folder, "docs"), exist_ok=True)
    with open(os.path.join(folder, "a.txt"), "w") as f:
        f.write("a")
    os.symlink("docs", os.path.join(folder, "to-docs"))
    os.symlink("a.txt", os.path.join(folder, "to-file"))
    os.symlink("missing", os.path.join(folder, "dangling"))
    if not choose_by_typing(s, "CSIDL_PROF", "$28 / 40"):
        return False
    if not open_in_list(s, "Linked", LINKED_ROWS):
        return False
    check(wait_for(lambda: row_names(s.rows) == LINKED_ROWS, 10),
          "the folder link shows among the folders, the others among the files: %s" % row_names(s.rows))
    tree_node = first_cell_named(s.tree, "Linked")
    if not check(tree_node is not None, "the tree shows Linked"):
        return False
    return True
