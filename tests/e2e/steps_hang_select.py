"""The hung-disk cases of the selector and the start-up: the Desktop or Documents folder is the
hung mount (named so in the private HOME's user-dirs.dirs). The window answers while the folder
is asked for, shows the folder once the mount answers, and a choice made meanwhile wins."""
import os

from atspi_driver import *  # noqa: F401,F403
from hang_driver import write_files

DESKTOP_ROWS = ["on-desktop.txt"]
DOCUMENTS_ROWS = ["letter.txt"]


def user_dir_on_mount(key, folder, names):
    """A home whose user dir XDG_<key>_DIR is ~/<folder>, the mount (holding names)."""
    def home(home, backing):
        write_files(backing, names)
        write_files(home, [".config/"])
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_%s_DIR="$HOME/%s"\n' % (key, folder))
        mountpoint = os.path.join(home, folder)
        os.makedirs(mountpoint)
        return mountpoint
    home.__doc__ = "XDG_%s_DIR is ~/%s, the mount, holding %s" % (key, folder, ", ".join(names))
    return home


desktop_home = user_dir_on_mount("DESKTOP", "Work Desktop", DESKTOP_ROWS)
documents_home = user_dir_on_mount("DOCUMENTS", "Papers", DOCUMENTS_ROWS)


def desktop_filled(s):
    """The first entry has no folder here, so the panes are hidden, and a hidden tree shows a
    screen reader no rows: the user chooses CSIDL_DESKTOP. The tree already holds the desktop and
    its children, which it asked for at start: it opens the way to the Desktop folder (a hung read
    from the start would hold the way there), and the list shows the folder's items."""
    if not focus_selector(s):
        return False
    type_text("CSIDL_DESKTOP")
    desktop = os.path.join(s.home, "Work Desktop")
    return check(wait_for(lambda: s.value_label("$00 / 0") and text_of(s.path_box) == desktop + "/"
                          and panes_show(s.tree, s.rows, "Work Desktop", DESKTOP_ROWS)
                          and row_names(s.tree)[:1] == ["Desktop"] and "Computer" in row_names(s.tree), 10),
                 "CSIDL_DESKTOP shows %r, the tree opens the way from the desktop to it and the list shows "
                 "its items: %r, %r, %s, tree rows %s"
                 % (desktop + "/", text_of(s.path_box), s.value.get_name(), describe(s.tree, s.rows),
                    row_names(s.tree)[:6]))


def window_shows_first_entry(s):
    """Still hung: the window shows its first entry, read through AT-SPI (which answers)."""
    return check(s.value_label("$30 / 48") and text_of(s.selector) == "CSIDL_ADMINTOOLS",
                 "the selector and the value label show the first entry: %r, %r"
                 % (text_of(s.selector), s.value.get_name()))


def focus_selector(s):
    """A click into the selector's field and Ctrl+A, while the mount answers: the keys typed next
    replace its text."""
    field = next((n for n in walk(s.selector) if n.get_role() == Atspi.Role.TEXT), None)
    click(field)
    if not check(wait_for(lambda: focused(field), 10), "a click gives the selector the focus"):
        return False
    select_all()
    return check(wait_for(lambda: whole_text_selected(field), 10), "Ctrl+A selects the selector's whole text")


def type_documents(s):
    """Types CSIDL_PE, which completes to CSIDL_PERSONAL: the Documents folder is asked for."""
    type_text("CSIDL_PE")


def documents_asked(s):
    """The selector shows the choice; nothing else is written before the answer."""
    return check(wait_for(lambda: text_of(s.selector) == "CSIDL_PERSONAL", 5)
                 and s.value_label("$30 / 48") and text_of(s.path_box) == "",
                 "the selector shows CSIDL_PERSONAL, the path box and the value label wait: %r, %r, %r"
                 % (text_of(s.selector), text_of(s.path_box), s.value.get_name()))


def documents_shown(s):
    papers = os.path.join(s.home, "Papers")
    return check(wait_for(lambda: s.value_label("$05 / 5") and text_of(s.path_box) == papers + "/"
                          and panes_show(s.tree, s.rows, "Papers", DOCUMENTS_ROWS), 10),
                 "the path box reads %r, the value label $05 / 5, the panes show Papers: %r, %r, %s"
                 % (papers + "/", text_of(s.path_box), s.value.get_name(), describe(s.tree, s.rows)))


def type_documents_then_appdata(s):
    """Types CSIDL_PE (Documents, which hangs), then at once Ctrl+A and CSIDL_AP (CSIDL_APPDATA,
    ~/.config, which answers)."""
    type_documents(s)
    select_all()
    type_text("CSIDL_AP")


def appdata_shown(s):
    """The later choice shows, and stays shown once the Documents answer comes."""
    return check(wait_for(lambda: text_of(s.selector) == "CSIDL_APPDATA" and s.value_label("$1A / 26")
                          and text_of(s.path_box) == s.config_home + "/"
                          and selected_names(s.tree) == [".config"] and "user-dirs.dirs" in row_names(s.rows), 10),
                 "the selector, the value label, the path box and the panes show CSIDL_APPDATA: %r, %r, %r, %s"
                 % (text_of(s.selector), s.value.get_name(), text_of(s.path_box), describe(s.tree, s.rows)))


def show_documents(s):
    """Chooses CSIDL_PERSONAL while the mount answers, and finds the path box for the click once
    it hangs."""
    from atspi_suite import choose_by_typing
    if not choose_by_typing(s, "CSIDL_PERS", "$05 / 5"):
        return False
    s.path_box_at = centre(s.path_box)
    return documents_shown(s)


def click_path_box(s):
    """A click into the path box: the path setter asks the mount where the path leads."""
    click(None, "b1c", at=s.path_box_at)


def documents_stay(s):
    """The panes stay on Papers, whose node the tree has selected: the path leads there."""
    return documents_shown(s)


def find_papers_row(s):
    """Chooses the home folder while the mount answers and finds its row Papers (the mount)."""
    from steps_hang_close import choose_home
    if not choose_home(s):
        return False
    cell = wait_for(lambda: first_cell_named(s.rows, "Papers"), 10)
    if not check(cell is not None, "the list shows the home folder's row Papers: %s" % row_names(s.rows)):
        return False
    s.papers_at = centre(cell)
    return True


def open_papers(s):
    """A double-click on the row: the list reads the mount, and the watch is set up on it."""
    click(None, "b1d", at=s.papers_at)


def papers_opening(s):
    """The tree follows at once; the list's rows wait for the mount."""
    return check(wait_for(lambda: selected_names(s.tree) == ["Papers"], 5),
                 "the tree selects Papers while its rows are read: %s" % describe(s.tree, s.rows))


def papers_listed(s):
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "Papers", DOCUMENTS_ROWS), 10),
                 "once the mount answers the list shows Papers' items: %s" % describe(s.tree, s.rows))
