"""The panes' input where a native view would act on its own: F2 with a modifier, and a
right-click on the list below its rows. They work in the Pointer folder (steps_pointer)."""

import time

from atspi_driver import *  # noqa: F401,F403
from steps_pointer import KEY_TAB, menu_closes, open_pointer_folder, xdotool

KEY_F2 = 0xffbf


def no_editor_after(s, keys, what):
    s.events.forget()
    xdotool("key", keys)
    time.sleep(0.5)  # an editor would have the focus by now: the step looks for one that came
    return check(s.row_editor() is None, "%s edits no name" % what)


def f2_edits(s, name, what):
    s.events.forget()
    press(KEY_F2)
    editor = wait_for(s.row_editor, 10)
    ok = check(editor is not None and text_of(editor) == name,
               "%s: F2 alone edits %s: %r" % (what, name, text_of(editor) if editor else None))
    press(KEY_ESCAPE)
    return ok


def step_f2_with_a_modifier_edits_no_name(s):
    if not open_pointer_folder(s) or s.select_row("report 1.txt") is None:
        return False
    for keys in ("shift+F2", "ctrl+F2", "alt+F2"):
        no_editor_after(s, keys, "%s in the list" % keys)
    if not f2_edits(s, "report 1.txt", "the list"):
        return False
    press(KEY_TAB)
    if not check(wait_for(lambda: focused_within(s.tree), 10), "Tab gives the tree the focus"):
        return False
    for keys in ("shift+F2", "ctrl+F2"):
        no_editor_after(s, keys, "%s in the tree" % keys)
    return f2_edits(s, "Pointer", "the tree")


def step_right_click_below_rows_clears_selection(s):
    # A row clicked gives the list the keyboard (the step before leaves it in the tree).
    if not open_pointer_folder(s) or s.select_row("Alpha") is None or s.select_row("report 1.txt") is None:
        return False
    select_all()
    if not check(wait_for(lambda: len(selected_names(s.rows)) == 5, 10),
                 "Ctrl+A selects every row: %s" % selected_names(s.rows)):
        return False
    box = s.rows.get_extents(Atspi.CoordType.SCREEN)
    last = first_cell_named(s.rows, "report 3.txt").get_extents(Atspi.CoordType.SCREEN)
    below = (box.x + 20, (last.y + last.height + box.y + box.height) // 2)
    s.events.forget()
    xdotool("mousemove", str(below[0]), str(below[1]), "click", "3")
    check(wait_for(lambda: selected_names(s.rows) == [], 10),
          "the click below the rows clears the selection: %s" % selected_names(s.rows))
    time.sleep(0.5)  # a menu would show by now
    menu = s.events.menu()
    if menu is not None:
        menu_closes(menu)
    check(menu is None, "no menu shows")
    # A right-click on a row still gives its menu.
    s.events.forget()
    xdotool("mousemove", *map(str, centre(first_cell_named(s.rows, "report 2.txt"))), "click", "3")
    menu = wait_for(s.events.menu, 10)
    if not check(menu is not None, "a right-click on report 2.txt shows its menu"):
        return False
    check(selected_names(s.rows) == ["report 2.txt"], "report 2.txt is selected: %s" % selected_names(s.rows))
    return menu_closes(menu)
