"""Steps of the scenario table for the list's details: a folder's rows show their names at once,
and each file's size and type in its own row once read off the window's thread."""
import os
import shutil

from atspi_driver import *  # noqa: F401,F403

KEY_END = 0xff57
SIZE_COLUMN = 1
TYPE_COLUMN = 2
MANY = 1500  # more than one block of kept details


def many_name(i):
    return "t%04d.txt" % i


def many_size(i):
    return i % 1000 + 1  # bytes: each row's own, never a neighbour's


def cell(rows, row, column):
    node = rows.get_accessible_at(row, column)
    return node.get_name() if node is not None else None


def step_every_row_shows_its_own_size(s):
    """~/Templates holds 1,500 files of sizes of their own; chosen in the selector, its rows show
    their names, and the first rows', the last rows' (after End) and those between blocks each
    show their own file's size and a type."""
    from atspi_suite import choose_by_typing
    folder = os.path.join(s.home, "Templates")
    os.makedirs(folder, exist_ok=True)
    for i in range(MANY):
        with open(os.path.join(folder, many_name(i)), "w") as f:
            f.write("x" * many_size(i))
    try:
        if not choose_by_typing(s, "CSIDL_TE", "$15 / 21"):
            return False
        if not check(wait_for(lambda: s.rows.get_n_rows() == MANY and cell(s.rows, 0, 0) == many_name(0), 10),
                     "the list shows Templates' %d rows: %d" % (MANY, s.rows.get_n_rows())):
            return False
        click(s.rows.get_accessible_at(0, 0))
        press(KEY_END)
        for row in (0, 1, 1023, 1024, MANY - 1):
            want = "%d bytes" % many_size(row)
            check(wait_for(lambda: cell(s.rows, row, SIZE_COLUMN) == want, 10),
                  "row %d (%s) shows its own size, %s: %r" % (row, cell(s.rows, row, 0), want, cell(s.rows, row, SIZE_COLUMN)))
            check(bool(cell(s.rows, row, TYPE_COLUMN)), "row %d shows a type: %r" % (row, cell(s.rows, row, TYPE_COLUMN)))
        return True
    finally:
        shutil.rmtree(folder, ignore_errors=True)
