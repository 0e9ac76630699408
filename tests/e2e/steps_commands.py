"""The panes' commands as the context menu carries them out: Open on a folder shows it in the
pane, as Enter does. In a folder Commands of their own under the home folder."""
import os

from atspi_driver import *  # noqa: F401,F403
from steps_names27 import choose_home


def step_menu_open_opens_folder_in_the_pane(s):
    folder = os.path.join(s.home, "Commands")
    os.makedirs(os.path.join(folder, "Inner"), exist_ok=True)
    with open(os.path.join(folder, "Inner", "inside.txt"), "w") as f:
        f.write("inside")
    if not choose_home(s):
        return False
    cell = wait_for(lambda: first_cell_named(s.rows, "Commands"), 10)
    if not check(cell is not None, "the home folder shows Commands: %s" % row_names(s.rows)):
        return False
    click(cell, "b1d")
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "Commands", ["Inner"]), 10),
                 "a double-click opens Commands: %s" % describe(s.tree, s.rows)):
        return False
    if not s.context_menu_command("Inner", "Open"):
        return False
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "Inner", ["inside.txt"]), 10),
                 "the menu's Open shows Inner in the list and the tree selects it: %s" % describe(s.tree, s.rows))
