"""The hung-disk case of the list's details: the home folder holds the hung mount's mount point,
whose row's date is read from the mount. Choosing the home folder shows its rows at once, the
mount's row with its date empty, and the date fills in once the mount answers."""
import os

from atspi_driver import *  # noqa: F401,F403
from hang_driver import write_files

DETAILS_ROWS = ["one.txt"]
DATE_COLUMN = 3  # Name, Size, Type, Date Modified


def home_with_mount_and_file(home, backing):
    """~/mnt is the mount, holding one.txt; ~/notes.txt lies beside it"""
    write_files(backing, DETAILS_ROWS)
    write_files(home, ["notes.txt"])
    mountpoint = os.path.join(home, "mnt")
    os.makedirs(mountpoint)
    return mountpoint


def focus_selector(s):
    """Gives the selector's field the focus and selects its text, for typing once the mount hangs."""
    field = next((n for n in walk(s.selector) if n.get_role() == Atspi.Role.TEXT), None)
    if not check(field is not None, "the selector has a field to type into"):
        return False
    click(field)
    if not check(wait_for(lambda: focused(field), 10), "a click gives the selector the focus"):
        return False
    select_all()
    return check(wait_for(lambda: whole_text_selected(field), 10), "Ctrl+A selects the selector's whole text")


def choose_home_by_typing(s):
    """Types the home folder's identifier, CSIDL_PROFILE: the list shows the home folder, whose
    row mnt asks the mount for its date."""
    type_text("CSIDL_PROF")


def date_of(s, name):
    for row in range(s.rows.get_n_rows()):
        cell = s.rows.get_accessible_at(row, 0)
        if cell is not None and cell.get_name() == name:
            date = s.rows.get_accessible_at(row, DATE_COLUMN)
            return date.get_name() if date is not None else None
    return None


def home_listed_without_the_mounts_date(s):
    if not check(wait_for(lambda: s.value_label("$28 / 40"), 5), "typing chooses CSIDL_PROFILE: %r" % s.value.get_name()):
        return False
    if not check(wait_for(lambda: "mnt" in row_names(s.rows), 5), "the list shows the home folder: %s" % row_names(s.rows)):
        return False
    # The row beside it, read with it, does not wait for it.
    check(wait_for(lambda: bool(date_of(s, "notes.txt")), 5),
          "the row beside the mount shows its date while the mount hangs: %r" % date_of(s, "notes.txt"))
    return check(date_of(s, "mnt") == "", "the mount's row shows no date while the mount hangs: %r" % date_of(s, "mnt"))


def the_mounts_date_fills_in(s):
    return check(wait_for(lambda: bool(date_of(s, "mnt")), 10),
                 "the mount's row shows its date once the mount answers: %r" % date_of(s, "mnt"))
