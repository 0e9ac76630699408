"""Names that would read as something else: a file and a folder whose names hold a right-to-left
override show it as "<U+202E>" in the path box, the list and the tree, and a rename that leaves
the escape in place keeps the character on disk. The steps work in a folder of their own, Disguises in the home
folder (CSIDL_PROFILE's); the context menu's key letters, the properties of a 255-byte name and a
folder that cannot be read are looked at there too."""

import errno
import os
import subprocess

from atspi_driver import *  # noqa: F401,F403
import steps_names

RLO = "\u202e"
DISGUISED_FILE = "invoice" + RLO + "fdp.exe"  # reads "invoiceexe.pdf" when left to act
DISGUISED_FOLDER = "in" + RLO + "side"
LONG_NAME = "n" * 251 + ".txt"  # the longest name a file may have
SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768  # run_atspi_suite.sh's display


def shown(name):
    return name.replace(RLO, "<U+202E>")


def build_disguises_folder(home):
    folder = os.path.join(home, "Disguises")
    os.makedirs(os.path.join(folder, DISGUISED_FOLDER))
    os.makedirs(os.path.join(folder, "Doomed"))
    for name in (DISGUISED_FILE, LONG_NAME, "plain.txt"):
        with open(os.path.join(folder, name), "w") as f:
            f.write(name)


def disguises_rows(file_name=DISGUISED_FILE):
    return sorted(shown(n) for n in ("Doomed", DISGUISED_FOLDER, file_name, LONG_NAME, "plain.txt"))


def choose_home(s):
    """CSIDL_PROFILE, typed so that only its last character reaches an entry with a folder: on the
    way lie CSIDL_PERSONAL and CSIDL_PRINTERS, which are waited for first."""
    for typed, go_on, value in (("CSIDL_P", False, "$05 / 5"), ("R", True, "$04 / 4"), ("O", True, "$28 / 40")):
        if not steps_names.type_into_selector(s, typed, value, go_on):
            return False
    return True


def open_disguises_folder(s):
    if selected_names(s.tree) != ["Disguises"]:
        if not choose_home(s):
            return False
        cell = wait_for(lambda: first_cell_named(s.rows, "Disguises"), 10)
        if not check(cell is not None, "the home folder shows Disguises: %s" % row_names(s.rows)):
            return False
        click(cell, "b1d")
    return check(wait_for(lambda: selected_names(s.tree) == ["Disguises"], 10), "a double-click opens Disguises")


def check_path_box_escapes(s):
    """Documents named in user-dirs.dirs as the folder whose name holds the override, for as long
    as CSIDL_PERSONAL is chosen: the path box shows the override as <U+202E>."""
    user_dirs = os.path.join(s.config_home, "user-dirs.dirs")
    with open(user_dirs, "w") as f:
        f.write('XDG_DOCUMENTS_DIR="$HOME/Disguises/%s"\n' % DISGUISED_FOLDER)
    try:
        if not steps_names.type_into_selector(s, "CSIDL_P", "$05 / 5"):
            return False
        expected = shown(os.path.join(s.home, "Disguises", DISGUISED_FOLDER)) + "/"
        return check(wait_for(lambda: text_of(s.path_box) == expected, 10),
                     "the path box shows the override as <U+202E>: %r" % text_of(s.path_box))
    finally:
        os.remove(user_dirs)


def step_bidi_names(s):
    check_path_box_escapes(s)
    if not open_disguises_folder(s):
        return False
    folder = os.path.join(s.home, "Disguises")
    check(wait_for(lambda: sorted(row_names(s.rows)) == disguises_rows(), 10),
          "the list shows the override as <U+202E>: %s" % row_names(s.rows))
    if s.select_row(shown(DISGUISED_FILE)) is None:
        return False
    s.events.forget()
    press(KEY_F2)
    editor = wait_for(s.row_editor, 10)
    if not check(editor is not None, "F2 opens the name for editing"):
        return False
    check(text_of(editor) == shown(DISGUISED_FILE), "the editor holds the shown name: %r" % text_of(editor))
    renamed = DISGUISED_FILE + ".old"
    select_all()
    type_text(shown(renamed))
    check(wait_for(lambda: text_of(editor) == shown(renamed), 5), "the editor takes the new name")
    press(KEY_RETURN)
    check(wait_for(lambda: os.path.exists(os.path.join(folder, renamed))
                   and not os.path.exists(os.path.join(folder, DISGUISED_FILE)), 10),
          "the escape left in place is the override again on disk: %s" % os.listdir(folder))
    check(wait_for(lambda: sorted(row_names(s.rows)) == disguises_rows(renamed), 10),
          "the list shows the renamed file with its escape: %s" % row_names(s.rows))
    # The tree follows into the folder and names its node the same way.
    cell = first_cell_named(s.rows, shown(DISGUISED_FOLDER))
    if not check(cell is not None, "the list shows the folder %s" % shown(DISGUISED_FOLDER)):
        return False
    click(cell, "b1d")
    check(wait_for(lambda: selected_names(s.tree) == [shown(DISGUISED_FOLDER)] and row_names(s.rows) == [], 10),
          "a double-click opens the folder, and the tree's node shows the override as <U+202E>: %s"
          % describe(s.tree, s.rows))
    press(KEY_BACKSPACE)
    return check(wait_for(lambda: selected_names(s.tree) == ["Disguises"], 10), "Backspace goes back up to Disguises")


def open_menu_of(s, row):
    if s.select_row(row) is None:
        return None
    s.events.forget()
    press(KEY_MENU)
    menu = wait_for(s.events.menu, 10)
    check(menu is not None, "the Menu key shows the context menu of %s" % row)
    return menu


def step_menu_letters(s):
    """Cut and Move to Trash once shared the letter T: it only moved between them."""
    if not open_disguises_folder(s):
        return False
    folder = os.path.join(s.home, "Disguises")
    menu = open_menu_of(s, "plain.txt")
    if menu is None:
        return False
    names = [menu.get_child_at_index(i).get_name() for i in range(menu.get_child_count())]
    check("Move to Trash" in names and "Cut" in names, "the menu names its commands without their &: %s" % names)
    press(ord("v"))
    check(wait_for(lambda: not has_state(menu, Atspi.StateType.SHOWING), 10), "V chooses Move to Trash at once")
    check(wait_for(lambda: not os.path.exists(os.path.join(folder, "plain.txt")), 10), "plain.txt goes to the trash")
    check(wait_for(lambda: "plain.txt" not in row_names(s.rows), 10), "and leaves the list: %s" % row_names(s.rows))
    menu = open_menu_of(s, shown(DISGUISED_FOLDER))
    if menu is None:
        return False
    press(ord("t"))
    return check(wait_for(lambda: not has_state(menu, Atspi.StateType.SHOWING), 10), "T chooses Cut at once")


def step_long_name_properties(s):
    if not open_disguises_folder(s) or s.select_row(LONG_NAME) is None:
        return False
    s.events.forget()
    subprocess.run(["xdotool", "key", "alt+Return"], timeout=20)
    dialog = wait_for(lambda: s.top_level(Atspi.Role.DIALOG), 10)
    if not check(dialog is not None, "Alt+Enter shows the properties of the 255-byte name"):
        return False
    check(wait_for(lambda: not any(n.get_name() == "Status" for n in walk(dialog)), 10),
          "the properties fill in from the disk")
    box = dialog.get_extents(Atspi.CoordType.SCREEN)
    check(box.width <= SCREEN_WIDTH and box.y + box.height <= SCREEN_HEIGHT,
          "the properties window fits on the screen: %d by %d at %d of %d by %d"
          % (box.width, box.height, box.y, SCREEN_WIDTH, SCREEN_HEIGHT))
    name = next((n for n in walk(dialog) if n.get_name() == "Name"), None)
    check(name is not None and text_of(name) == LONG_NAME, "its Name field holds the whole name, wrapped")
    close = next((n for n in walk(dialog) if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == "Close"), None)
    if not check(close is not None, "the window has its Close button"):
        return False
    click(close)
    closed = check(wait_for(lambda: s.top_level(Atspi.Role.DIALOG) is None, 10), "a click on Close closes it")
    focus_window("Vireldo")  # no window manager gives the main window the activation back
    return closed


KEY_F5 = 0xffc2
UNREADABLE = "This folder cannot be read: "


def unreadable_note(s):
    """The line the list shows in its rows' place, as a screen reader hears it with the list."""
    return s.rows.get_description() or None


def step_unreadable_folder(s):
    """A folder the user may not read: opening it, the list says why, in the system's words."""
    if not open_disguises_folder(s):
        return False
    folder = os.path.join(s.home, "Disguises")
    cell = wait_for(lambda: first_cell_named(s.rows, "Doomed"), 10)
    if not check(cell is not None, "the list shows Doomed: %s" % row_names(s.rows)):
        return False
    check(unreadable_note(s) is None, "a folder that is read says nothing")
    os.chmod(os.path.join(folder, "Doomed"), 0)
    click(cell, "b1d")
    expected = UNREADABLE + os.strerror(errno.EACCES)
    check(wait_for(lambda: unreadable_note(s) == expected, 10),
          "opening it shows, where the rows would be, %r: %r" % (expected, unreadable_note(s)))
    check(row_names(s.rows) == [], "and no rows")
    press(KEY_BACKSPACE)
    check(wait_for(lambda: "Doomed" in row_names(s.rows), 10), "Backspace goes up to Disguises: %s" % row_names(s.rows))
    os.chmod(os.path.join(folder, "Doomed"), 0o755)
    return check(wait_for(lambda: unreadable_note(s) is None, 10), "where the line goes")
