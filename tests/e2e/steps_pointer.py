"""The item under the pointer and the keyboard around the panes' menus: a quick right-click (press
and release in one go, as xdotool, a touchpad's tap or a remote desktop sends them), keys typed
together, Shift+F10 and the Menu key. The steps work in a folder of their own, Pointer in the home
folder, which the path box's folder (the home folder by then) shows."""

import os
import subprocess

from atspi_driver import *  # noqa: F401,F403

KEY_TAB = 0xff09
POINTER_ROWS = ["Alpha", "Beta", "report 1.txt", "report 2.txt", "report 3.txt"]


def xdotool(*words):
    subprocess.run(["xdotool"] + list(words), timeout=20)


def quick_right_click(node):
    x, y = centre(node)
    xdotool("mousemove", str(x), str(y), "click", "3")


def menu_closes(menu):
    press(KEY_ESCAPE)
    return check(wait_for(lambda: not has_state(menu, Atspi.StateType.SHOWING), 10), "Escape closes the menu")


def build_pointer_folder(home):
    """Made with the home folder, before the program starts: the tree reads a folder's children
    once, and the steps find Pointer's node there."""
    folder = os.path.join(home, "Pointer")
    os.makedirs(os.path.join(folder, "Alpha"))
    os.makedirs(os.path.join(folder, "Beta"))
    for name in ("report 1.txt", "report 2.txt", "report 3.txt", "Beta/inner.txt"):
        with open(os.path.join(folder, name), "w") as f:
            f.write(name)


def open_pointer_folder(s):
    if not (selected_names(s.tree) == ["Pointer"] and sorted(row_names(s.rows)) == POINTER_ROWS):
        click(s.path_box)
        cell = wait_for(lambda: first_cell_named(s.rows, "Pointer"), 10)
        if not check(cell is not None, "the path box's folder shows Pointer: %s" % row_names(s.rows)):
            return False
        click(cell, "b1d")
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "Pointer", POINTER_ROWS), 10),
                 "a double-click opens Pointer: %s" % describe(s.tree, s.rows))


def step_quick_right_click(s):
    if not open_pointer_folder(s) or s.select_row("report 1.txt") is None:
        return False
    folder = os.path.join(s.home, "Pointer")
    s.events.forget()
    quick_right_click(first_cell_named(s.rows, "report 3.txt"))
    menu = wait_for(s.events.menu, 10)
    if not check(menu is not None, "a quick right-click on report 3.txt shows a menu"):
        return False
    check(selected_names(s.rows) == ["report 3.txt"], "the clicked row is the selected one: %s" % selected_names(s.rows))
    if not menu_closes(menu):
        return False
    # The keyboard answers at once: Tab leaves the list for the tree.
    press(KEY_TAB)
    check(wait_for(lambda: focused_within(s.tree), 10), "after the menu, Tab moves the focus on to the tree")

    s.events.forget()
    quick_right_click(first_cell_named(s.rows, "report 3.txt"))
    menu = wait_for(s.events.menu, 10)
    if not check(menu is not None, "again a menu") or not s.choose_in_menu(menu, "Rename"):
        return False
    editor = wait_for(s.row_editor, 10)
    if not check(editor is not None and text_of(editor) == "report 3.txt",
                 "its Rename edits report 3.txt: %r" % (text_of(editor) if editor else None)):
        return False
    select_all()
    type_text("renamed.txt")
    check(wait_for(lambda: text_of(editor) == "renamed.txt", 5), "the editor takes the new name")
    press(KEY_RETURN)
    check(wait_for(lambda: os.path.exists(os.path.join(folder, "renamed.txt"))
                   and not os.path.exists(os.path.join(folder, "report 3.txt")), 10),
          "report 3.txt is renamed on disk")
    check(all(os.path.exists(os.path.join(folder, n)) for n in ("report 1.txt", "report 2.txt")),
          "the other rows keep their names")
    # Back to the names the next steps expect.
    os.rename(os.path.join(folder, "renamed.txt"), os.path.join(folder, "report 3.txt"))
    return check(wait_for(lambda: sorted(row_names(s.rows)) == POINTER_ROWS, 10),
                 "the list follows: %s" % row_names(s.rows))


def step_down_then_enter(s):
    if not open_pointer_folder(s) or s.select_row("Alpha") is None:
        return False
    xdotool("key", "Down", "Return")  # back to back, faster than anyone types
    ok = check(wait_for(lambda: panes_show(s.tree, s.rows, "Beta", ["inner.txt"]), 10),
               "Down then Enter opens Beta: %s" % describe(s.tree, s.rows))
    press(KEY_BACKSPACE)
    return ok and check(wait_for(lambda: panes_show(s.tree, s.rows, "Pointer", POINTER_ROWS), 10),
                        "Backspace goes back to Pointer: %s" % describe(s.tree, s.rows))


def step_tree_right_click(s):
    if not open_pointer_folder(s):
        return False
    click(first_cell_named(s.rows, "Alpha"), "b1d")
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "Alpha", []), 10),
                 "Alpha opens: %s" % describe(s.tree, s.rows)):
        return False
    beta = wait_for(lambda: first_cell_named(s.tree, "Beta"), 10)
    if not check(beta is not None, "the tree shows Beta beside Alpha"):
        return False
    s.events.forget()
    quick_right_click(beta)
    menu = wait_for(s.events.menu, 10)
    if not check(menu is not None, "a right-click on the tree node Beta shows a menu"):
        return False
    check(selected_names(s.tree) == ["Alpha"], "the tree's selection stays on Alpha: %s" % selected_names(s.tree))
    if not s.choose_in_menu(menu, "Rename"):
        return False
    editor = wait_for(s.row_editor, 10)
    check(editor is not None and text_of(editor) == "Beta",
          "its Rename edits Beta: %r" % (text_of(editor) if editor else None))
    press(KEY_ESCAPE)
    check(wait_for(lambda: selected_names(s.tree) == ["Alpha"], 10), "the selection is still Alpha: %s" % selected_names(s.tree))
    check(os.path.isdir(os.path.join(s.home, "Pointer", "Beta")), "Beta keeps its name")
    return open_pointer_folder(s)


def both_menu_keys(s, pane, where):
    for keys, what in (("shift+F10", "Shift+F10"), ("Menu", "the Menu key")):
        s.events.forget()
        xdotool("key", keys)
        menu = wait_for(s.events.menu, 10)
        if not check(menu is not None, "%s opens the %s's menu" % (what, pane)):
            return False
        menu_closes(menu)
        check(wait_for(lambda: focused_within(where), 10), "the %s has the focus again" % pane)
    return True


def step_menu_keys(s):
    if not open_pointer_folder(s) or s.select_row("report 1.txt") is None:
        return False
    if not both_menu_keys(s, "list", s.rows):
        return False
    press(KEY_TAB)
    if not check(wait_for(lambda: focused_within(s.tree), 10), "Tab gives the tree the focus"):
        return False
    return both_menu_keys(s, "tree", s.tree)
