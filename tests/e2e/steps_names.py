"""The shell's own names and words, as the Linux program shows them: renames with F2 in both
panes, a refused rename in the system's words, the desktop's children by their display names, and
the virtual folders that end with an empty path box."""
import errno
import os
import pwd
import subprocess

from atspi_driver import *  # noqa: F401,F403


def type_into_selector(s, typed, value, go_on=False):
    """Types into the selector's field (over its whole text unless go_on) and waits for the value
    label. Only the last character may reach an entry with a folder: a handler that moves the
    panes would run the later characters nested inside it."""
    field = next((n for n in walk(s.selector) if n.get_role() == Atspi.Role.TEXT), None)
    if not focused(field):
        click(field)
        if not check(wait_for(lambda: focused(field), 10), "a click gives the selector the focus"):
            return False
    if not go_on:
        select_all()
        if not check(wait_for(lambda: whole_text_selected(field), 10), "Ctrl+A selects the selector's whole text"):
            return False
    type_text(typed)
    return check(wait_for(lambda: s.value_label(value), 10),
                 "typing %s makes the value label read %r: %r" % (typed, value, s.value.get_name()))


def rename_in_editor(s, new_name, what):
    editor = wait_for(s.row_editor, 10)
    if not check(editor is not None, "F2 opens the name of %s for editing" % what):
        return None
    old = text_of(editor)
    select_all()
    type_text(new_name)
    check(wait_for(lambda: text_of(editor) == new_name, 5), "the editor takes the new name %s" % new_name)
    press(KEY_RETURN)
    return old


def step_list_rename(s):
    if s.select_row("notes.txt") is None:
        return False
    s.events.forget()
    press(KEY_F2)
    editor = wait_for(s.row_editor, 10)
    if not check(editor is not None, "F2 opens the row's name for editing"):
        return False
    check(editor.get_name() == "New name" and text_of(editor) == "notes.txt",
          "the focused editor says what it is for and holds the old name: %r, %r" % (editor.get_name(), text_of(editor)))
    select_all()
    type_text("minutes.txt")
    check(wait_for(lambda: text_of(editor) == "minutes.txt", 5), "the editor takes the new name")
    press(KEY_RETURN)
    renamed = os.path.join(s.documents, "minutes.txt")
    check(wait_for(lambda: os.path.exists(renamed) and not os.path.exists(os.path.join(s.documents, "notes.txt")), 10),
          "Enter renames notes.txt to minutes.txt on disk")
    check(content_of(renamed) == "Documents/notes.txt", "the renamed file keeps its content")
    check(wait_for(lambda: sorted(row_names(s.rows)) == ["Letters", "minutes.txt", "old.txt"], 10),
          "the list shows the new name: %s" % row_names(s.rows))
    check(wait_for(lambda: selected_names(s.rows) == ["minutes.txt"], 10),
          "the renamed row stays selected: %s" % selected_names(s.rows))
    return True


def tree_rename(s, old, new):
    """F2 on the tree's selected node old, renamed to new; the tree then selects new."""
    s.events.forget()
    press(KEY_F2)
    if rename_in_editor(s, new, "the node %s" % old) is None:
        return False
    folder = os.path.join(s.documents, new)
    check(wait_for(lambda: os.path.isdir(folder) and not os.path.exists(os.path.join(s.documents, old)), 10),
          "Enter renames the folder %s to %s on disk" % (old, new))
    check(content_of(os.path.join(folder, "draft.txt")) == "Documents/Letters/draft.txt",
          "the folder keeps what it holds")
    return check(wait_for(lambda: panes_show(s.tree, s.rows, new, ["draft.txt"]), 10),
                 "the tree's node reads %s and stays selected, the list in it: %s" % (new, describe(s.tree, s.rows)))


def step_rename_with_f2_in_both_panes(s):
    if not step_list_rename(s):
        return False
    # The tree holds Letters below Documents since it was opened from the list: a click on its
    # node selects it, and the list follows.
    node = wait_for(lambda: first_cell_named(s.tree, "Letters"), 10)
    if not check(node is not None, "the tree shows the node Letters: %s" % row_names(s.tree)):
        return False
    click(node)
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "Letters", ["draft.txt"])
                          and focused(first_cell_named(s.tree, "Letters")), 10),
                 "a click on the node Letters selects it and shows it in the list: %s" % describe(s.tree, s.rows)):
        return False
    if not tree_rename(s, "Letters", "Mail") or not tree_rename(s, "Mail", "Letters"):
        return False
    s.trash_files = os.path.join(s.home, ".local/share/Trash/files")
    if not step_no_rename_in_the_trash(s):
        return False
    click(s.path_box)
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "Documents", ["Letters", "minutes.txt", "old.txt"]), 10),
                 "a click into the path box brings both panes back to Documents: %s" % describe(s.tree, s.rows))


def step_refused_rename(s):
    if s.select_row("minutes.txt") is None:
        return False
    s.events.forget()
    press(KEY_F2)
    if rename_in_editor(s, "old.txt", "minutes.txt") is None:
        return False
    box = wait_for(lambda: s.top_level(Atspi.Role.ALERT), 10)
    if not check(box is not None, "a name another item holds shows the error box"):
        return False
    # The system's own words for a taken name, with the box's closing full stop.
    expected = 'Cannot rename "minutes.txt" to "old.txt": %s.' % os.strerror(errno.EEXIST)
    labels = [n.get_name() for n in walk(box) if n.get_role() == Atspi.Role.LABEL]
    check(expected in labels, "the error box reads %r: %s" % (expected, labels))
    check(wait_for(lambda: focused_within(box), 10), "the error box has the keyboard focus")
    press(KEY_RETURN)
    check(wait_for(lambda: s.top_level(Atspi.Role.ALERT) is None, 10), "Enter dismisses the error box")
    focus_window("Vireldo")
    check(content_of(os.path.join(s.documents, "minutes.txt")) == "Documents/notes.txt"
          and content_of(os.path.join(s.documents, "old.txt")) == "Documents/old.txt",
          "both files stay as they were on disk")
    return check(wait_for(lambda: sorted(row_names(s.rows)) == ["Letters", "minutes.txt", "old.txt"], 10),
                 "the list shows both names as before: %s" % row_names(s.rows))


TRASHED = "Old letters"


def scroll_tree_to_top(s):
    # The tree keeps its selected node on the first line: the wheel brings the root into view.
    x, y = centre(s.tree)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "60", "--delay", "5", "4"], timeout=20)


def show_desktop_root(s):
    """Chooses the tree's root node with the mouse; the list then shows the desktop."""
    root = wait_for(lambda: first_cell_named(s.tree, "Desktop"), 10)
    if not check(root is not None, "the tree's root node reads Desktop: %s" % row_names(s.tree)):
        return False
    scroll_tree_to_top(s)
    area = s.tree.get_extents(Atspi.CoordType.SCREEN)
    if not check(wait_for(lambda: area.y <= centre(root)[1] < area.y + area.height, 10),
                 "the wheel scrolls the tree up to its root"):
        return False
    click(root)
    return check(wait_for(lambda: selected_names(s.tree) == ["Desktop"] and "Trash" in row_names(s.rows), 10),
                 "a click on the root node shows the desktop in the list: %s" % describe(s.tree, s.rows))


def open_in_list(s, name, rows):
    cell = wait_for(lambda: first_cell_named(s.rows, name), 10)
    if not check(cell is not None, "the list shows %s: %s" % (name, row_names(s.rows))):
        return False
    click(cell, "b1d")
    return check(wait_for(lambda: panes_show(s.tree, s.rows, name, rows), 10),
                 "a double-click on %s opens it, the tree follows: %s" % (name, describe(s.tree, s.rows)))


def step_no_rename_in_the_trash(s):
    """A folder in the trash may only be restored: neither a click on its selected node nor F2
    opens an editor there."""
    if not (show_desktop_root(s) and open_in_list(s, "Trash", [TRASHED]) and open_in_list(s, TRASHED, ["note.txt"])):
        return False
    node = first_cell_named(s.tree, TRASHED)
    s.events.forget()
    click(node)
    check(wait_for(lambda: focused(first_cell_named(s.tree, TRASHED)), 10), "a click gives the tree the focus")
    # Nothing to wait for: no editor may come after the click (a slow click edits a moment
    # later), nor after F2. The waits hear the program's focus events meanwhile.
    editor = wait_for(s.row_editor, 1.5)
    if editor is None:
        press(KEY_F2)
        editor = wait_for(s.row_editor, 1.5)
    check(editor is None, "a click on the selected node in the trash and F2 open no editor")
    check(s.top_level(Atspi.Role.ALERT) is None, "and no error box shows")
    return check(os.path.isdir(os.path.join(s.trash_files, TRASHED)), "the folder stays in the trash")


def desktop_folder(home):
    return os.path.join(home, "Desktop")


def build_home_names(home):
    """The desktop folder's items, which the desktop lists after its own children, and a folder
    in the trash (XDG_DATA_HOME is home/.local/share)."""
    os.makedirs(os.path.join(desktop_folder(home), "Projects"))
    with open(os.path.join(desktop_folder(home), "todo.txt"), "w") as f:
        f.write("todo")
    trash = os.path.join(home, ".local/share/Trash")
    os.makedirs(os.path.join(trash, "files", TRASHED))
    os.makedirs(os.path.join(trash, "info"))
    with open(os.path.join(trash, "files", TRASHED, "note.txt"), "w") as f:
        f.write("note")
    with open(os.path.join(trash, "info", TRASHED + ".trashinfo"), "w") as f:
        f.write("[Trash Info]\nPath=%s/%s\nDeletionDate=2026-01-02T03:04:05\n" % (home, TRASHED))


def step_desktop_children(s):
    login = pwd.getpwuid(os.getuid()).pw_name
    shell_items = [login, "Computer", "Network", "Trash"]
    if not show_desktop_root(s):
        return False
    expected = shell_items + ["Projects", "todo.txt"]
    check(wait_for(lambda: selected_names(s.tree) == ["Desktop"] and row_names(s.rows) == expected, 10),
          "a click on the root shows the desktop's children in the list, in this order, %s: %s"
          % (expected, describe(s.tree, s.rows)))
    nodes = row_names(s.tree)
    check(all(name in nodes for name in shell_items + ["Projects"]) and "todo.txt" not in nodes,
          "the tree shows the desktop's folders by their names: %s" % nodes)
    check(not any(name.startswith("::") for name in nodes + row_names(s.rows)), "no label is a parsing name")
    return True


def step_virtual_folders(s):
    # Each typed so that the characters before its last reach no folder with a path; on the way
    # to the printers lies CSIDL_PERSONAL, which is waited for first.
    for typed, go_on, value, name in (("CSIDL_I", False, "$01 / 1", "CSIDL_INTERNET"),
                                      ("CSIDL_NETW", False, "$12 / 18", "CSIDL_NETWORK"),
                                      ("CSIDL_P", False, "$05 / 5", None),
                                      ("R", True, "$04 / 4", "CSIDL_PRINTERS")):
        if not type_into_selector(s, typed, value, go_on):
            return False
        if name is None:
            continue
        check(wait_for(lambda: text_of(s.selector) == name, 5), "the selector reads %s" % name)
        check(text_of(s.path_box) == "", "%s empties the path box: %r" % (name, text_of(s.path_box)))
        check(wait_for(lambda: not has_state(s.tree, Atspi.StateType.SHOWING)
                       and not has_state(s.rows, Atspi.StateType.SHOWING), 10),
              "%s hides the browsing area" % name)
        check(s.top_level(Atspi.Role.ALERT) is None, "%s shows no error box" % name)
    return True
