"""What the window draws, as far as a screen reader's view and the pointer tell: the value label
is as wide as its whole text for every entry, and the list's column headings and cells are as
wide as their texts, a width dragged on a heading's divider staying in the next folder and on
coming back. Texts are measured in the program's own font with text_width (VIRELDO_TEXT_WIDTH),
a Qt program on the same display."""

import os
import subprocess

from atspi_driver import *  # noqa: F401,F403

# The form's font, which the value label, the list and its heading take.
FORM_FONT = ("MS Sans Serif", 11)

# The selector's entries in the order it shows them, with their numbers.
ENTRIES = [
    ("CSIDL_ADMINTOOLS", 48), ("CSIDL_ALTSTARTUP", 29), ("CSIDL_APPDATA", 26), ("CSIDL_BITBUCKET", 10),
    ("CSIDL_COMMON_ADMINTOOLS", 47), ("CSIDL_COMMON_ALTSTARTUP", 30), ("CSIDL_COMMON_APPDATA", 35),
    ("CSIDL_COMMON_DESKTOPDIRECTORY", 25), ("CSIDL_COMMON_DOCUMENTS", 46), ("CSIDL_COMMON_FAVORITES", 31),
    ("CSIDL_COMMON_PROGRAMS", 23), ("CSIDL_COMMON_STARTMENU", 22), ("CSIDL_COMMON_STARTUP", 24),
    ("CSIDL_COMMON_TEMPLATES", 45), ("CSIDL_CONTROLS", 3), ("CSIDL_COOKIES", 33), ("CSIDL_DESKTOP", 0),
    ("CSIDL_DESKTOPDIRECTORY", 16), ("CSIDL_DRIVES", 17), ("CSIDL_FAVORITES", 6), ("CSIDL_FONTS", 20),
    ("CSIDL_HISTORY", 34), ("CSIDL_INTERNET", 1), ("CSIDL_INTERNET_CACHE", 32), ("CSIDL_LOCAL_APPDATA", 28),
    ("CSIDL_MYMUSIC", 13), ("CSIDL_MYPICTURES", 39), ("CSIDL_MYVIDEO", 14), ("CSIDL_NETHOOD", 19),
    ("CSIDL_NETWORK", 18), ("CSIDL_PERSONAL", 5), ("CSIDL_PRINTERS", 4), ("CSIDL_PRINTHOOD", 27),
    ("CSIDL_PROFILE", 40), ("CSIDL_PROGRAM_FILES", 38), ("CSIDL_PROGRAMS", 2), ("CSIDL_RECENT", 8),
    ("CSIDL_SENDTO", 9), ("CSIDL_STARTMENU", 11), ("CSIDL_STARTUP", 7), ("CSIDL_SYSTEM", 37),
    ("CSIDL_SYSTEMX86", 41), ("CSIDL_TEMPLATES", 21), ("CSIDL_WINDOWS", 36),
]
NUMBERS = dict(ENTRIES)


def value_text(number):
    return "$%02X / %d" % (number, number)


def text_widths(texts, font=FORM_FONT):
    """The widths of texts in font, or None when they cannot be measured."""
    tool = os.environ.get("VIRELDO_TEXT_WIDTH")
    if not tool:
        return None
    done = subprocess.run([tool, font[0], str(font[1])] + list(texts), capture_output=True, text=True, timeout=60,
                          env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    widths = done.stdout.split()
    return [int(w) for w in widths] if done.returncode == 0 and len(widths) == len(texts) else None


def extents(node):
    return node.get_extents(Atspi.CoordType.SCREEN)


def within(inner, outer):
    return (outer.x <= inner.x and inner.x + inner.width <= outer.x + outer.width
            and outer.y <= inner.y and inner.y + inner.height <= outer.y + outer.height)


def selector_field(s):
    return next((n for n in walk(s.selector) if n.get_role() == Atspi.Role.TEXT), None)


def focus_selector(s):
    field = selector_field(s)
    if field is None:
        return None
    click(field)
    return field if wait_for(lambda: focused(field), 10) else None


def choose_typed(s, name):
    """Types name into the selector a character at a time, each once the entry it completes to
    shows in the value label: a character typed while a choice still moves the panes would be
    handled inside that choice."""
    focus_window("Vireldo")
    field = focus_selector(s)
    if not check(field is not None, "a click gives the selector the focus"):
        return False
    select_all()
    if not check(wait_for(lambda: whole_text_selected(field), 10), "Ctrl+A selects the selector's whole text"):
        return False
    for typed in range(1, len(name) + 1):
        type_text(name[typed - 1])

        def settled():
            entry = text_of(s.selector)
            return entry.startswith(name[:typed]) and entry in NUMBERS and s.value_label(value_text(NUMBERS[entry]))
        if not wait_for(settled, 10):
            break
    return check(text_of(s.selector) == name and s.value_label(value_text(NUMBERS[name])),
                 "typing %s chooses it: the selector reads %r, the value label %r"
                 % (name, text_of(s.selector), s.value.get_name()))


def step_value_label_whole(s):
    """Every entry in turn with the Down key, from the first."""
    widths = text_widths([value_text(number) for _, number in ENTRIES])
    if not check(widths is not None, "text_width measures the value texts in the form's font"):
        return False
    if not choose_typed(s, "CSIDL_ADMINTOOLS"):
        return False
    top_bar = s.value.get_parent()
    short = []
    for i, (name, number) in enumerate(ENTRIES):
        text = value_text(number)
        if i > 0:
            press(KEY_DOWN)
        if not check(wait_for(lambda: s.value_label(text), 10),
                     "Down chooses %s: the value label reads %r (%r)" % (name, text, s.value.get_name())):
            return False
        box = wait_for(lambda: extents(s.value) if extents(s.value).width >= widths[i] else None, 5) or extents(s.value)
        if box.width < widths[i] or not within(box, extents(top_bar)):
            short.append((text, box.width, widths[i]))
    return check(not short, "the value label is as wide as its whole text, inside the top bar, for all %d entries"
                 " (text, width, text's width): %s" % (len(ENTRIES), short))


def headers(rows):
    return [Atspi.Table.get_column_header(rows, c) for c in range(rows.get_n_columns())]


def header_widths(rows):
    return {h.get_name(): extents(h).width for h in headers(rows) if h is not None}


def drag(x, y, dx):
    """A press on (x, y), a move by dx in steps and the release, as a user drags."""
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"], timeout=20)
    for step in range(1, 5):
        subprocess.run(["xdotool", "sleep", "0.05", "mousemove", str(x + dx * step // 4), str(y)], timeout=20)
    subprocess.run(["xdotool", "sleep", "0.05", "mouseup", "1"], timeout=20)


def step_columns(s):
    """In the home folder the headings and a file's date show whole; the name column dragged wider
    keeps its width in .config and back at home."""
    if not choose_typed(s, "CSIDL_PROFILE"):
        return False
    if not check(wait_for(lambda: first_cell_named(s.rows, "hello.txt"), 10) is not None,
                 "the list shows the home folder: %s" % row_names(s.rows)):
        return False
    shown = headers(s.rows)
    if not check(len(shown) >= 2 and None not in shown, "the list's columns have headings: %d" % len(shown)):
        return False
    titles = [h.get_name() for h in shown]
    row = next(r for r in range(s.rows.get_n_rows()) if s.rows.get_accessible_at(r, 0).get_name() == "hello.txt")
    cells = [s.rows.get_accessible_at(row, c) for c in range(len(shown))]
    texts = [c.get_name() if c is not None else "" for c in cells]
    widths = text_widths(titles + texts[1:])
    if not check(widths is not None, "text_width measures the headings and cells in the form's font"):
        return False
    narrow = [(t, extents(h).width, w) for t, h, w in zip(titles, shown, widths) if extents(h).width < w]
    check(not narrow, "every heading is as wide as its text (heading, width, text's width): %s" % narrow)
    narrow = [(t, extents(c).width, w) for t, c, w in zip(texts[1:], cells[1:], widths[len(titles):])
              if extents(c).width < w]
    check(not narrow, "hello.txt's size, type and date show whole %s (text, width, text's width): %s" % (texts, narrow))

    before = header_widths(s.rows)
    first = extents(shown[0])
    drag(first.x + first.width - 1, first.y + first.height // 2, 60)
    name = titles[0]
    if not check(wait_for(lambda: header_widths(s.rows).get(name) == before[name] + 60, 5),
                 "a drag of its divider widens the column %s by 60 pixels: %s, before %s"
                 % (name, header_widths(s.rows), before)):
        return False
    dragged = header_widths(s.rows)
    ok = True
    for folder, entry, item in ((".config", "CSIDL_APPDATA", "settings.conf"),
                                (os.path.basename(s.home), "CSIDL_PROFILE", "hello.txt")):
        if not choose_typed(s, entry) or not check(wait_for(lambda: first_cell_named(s.rows, item), 10) is not None,
                                                    "the list shows %s: %s" % (folder, row_names(s.rows))):
            return False
        now = header_widths(s.rows)
        last = headers(s.rows)[-1].get_name()  # reaches to the list's edge, whatever its width
        kept = all(now[t] == w for t, w in dragged.items() if t in now and t != last)
        ok = check(kept and now.get(name) == dragged[name],
                   "in %s the columns keep their widths, %s dragged: %s, before %s" % (folder, name, now, dragged)) and ok
    return ok
