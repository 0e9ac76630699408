"""The panes' keys for the context menu's commands, the menu's commands on several rows, and what
a screen reader hears as the focus comes to the selector. They run in a folder Keys of their own
under the home folder, which the list shows when they start."""
import os

from atspi_driver import *  # noqa: F401,F403

KEY_DELETE = 0xffff


def keys(combination):
    # AT-SPI synthesises a modifier only by key code; xdotool knows the keyboard's map.
    subprocess.run(["xdotool", "key", combination], timeout=20)


def keys_folder(s):
    return os.path.join(s.home, "Keys")


def build_keys_folder(s):
    folder = keys_folder(s)
    os.makedirs(os.path.join(folder, "Into"))
    for name in ("one.txt", "two.txt", "three.txt", "four.txt", "five.txt", "six.txt"):
        with open(os.path.join(folder, name), "w") as f:
            f.write("content of " + name)


def keys_rows():
    return ["Into", "five.txt", "four.txt", "one.txt", "six.txt", "three.txt", "two.txt"]


def open_row(s, name, rows):
    """Opens the folder row name with Enter; rows: what the list then shows."""
    if s.select_row(name) is None:
        return False
    press(KEY_RETURN)
    return check(wait_for(lambda: sorted(row_names(s.rows)) == sorted(rows), 10),
                 "Enter opens %s: %s" % (name, row_names(s.rows)))


def go_back(s, rows):
    press(KEY_BACKSPACE)
    return check(wait_for(lambda: sorted(row_names(s.rows)) == sorted(rows), 10),
                 "Backspace goes back up: %s" % row_names(s.rows))


def select_rows(s, first, count):
    """Selects count rows from first down, with a click and Shift+Down, as a user does."""
    if s.select_row(first) is None:
        return None
    for _ in range(count - 1):
        keys("shift+Down")
    names = row_names(s.rows)
    wanted = names[names.index(first):names.index(first) + count]
    chosen = wait_for(lambda: selected_names(s.rows) == wanted, 10)
    check(chosen, "Shift+Down selects %s: %s" % (wanted, selected_names(s.rows)))
    return wanted if chosen else None


def in_trash(s, name, folder):
    """Whether name came whole from folder into the freedesktop trash, with its .trashinfo."""
    trash = os.path.join(s.data_home, "Trash")
    info = content_of(os.path.join(trash, "info", name + ".trashinfo")) or ""
    return (content_of(os.path.join(trash, "files", name)) == "content of " + name
            and info.startswith("[Trash Info]\n") and ("\nPath=%s/%s\n" % (folder, name)) in info
            and "\nDeletionDate=" in info)


def step_copy_paste_with_keys(s):
    build_keys_folder(s)
    if not check(wait_for(lambda: "Keys" in row_names(s.rows), 10),
                 "the list shows the new folder Keys in the home folder: %s" % describe(s.tree, s.rows)):
        return False
    folder = keys_folder(s)
    if not open_row(s, "Keys", keys_rows()):
        return False
    # Two files, copied and pasted into another folder: both arrive whole, the originals stay.
    chosen = select_rows(s, "five.txt", 2)
    if not chosen:
        return False
    keys("ctrl+c")
    if not open_row(s, "Into", []):
        return False
    keys("ctrl+v")
    into = os.path.join(folder, "Into")
    check(wait_for(lambda: all(content_of(os.path.join(into, n)) == "content of " + n for n in chosen), 10),
          "Ctrl+V brings both copied files whole into Into: %s" % os.listdir(into))
    check(all(content_of(os.path.join(folder, n)) == "content of " + n for n in chosen), "the originals stay")
    check(wait_for(lambda: sorted(row_names(s.rows)) == sorted(chosen), 10),
          "the list shows the pasted files: %s" % row_names(s.rows))
    # One file cut and pasted: it moves.
    if not go_back(s, keys_rows()):
        return False
    if s.select_row("six.txt") is None:
        return False
    keys("ctrl+x")
    if not open_row(s, "Into", chosen):
        return False
    keys("ctrl+v")
    check(wait_for(lambda: content_of(os.path.join(into, "six.txt")) == "content of six.txt"
                   and not os.path.exists(os.path.join(folder, "six.txt")), 10),
          "Ctrl+X and Ctrl+V move six.txt into Into")
    check(wait_for(lambda: "six.txt" in row_names(s.rows), 10), "the list shows it: %s" % row_names(s.rows))
    return go_back(s, [n for n in keys_rows() if n != "six.txt"])


def step_delete_moves_to_trash(s):
    folder = keys_folder(s)
    if s.select_row("one.txt") is None:
        return False
    press(KEY_DELETE)
    check(wait_for(lambda: not os.path.exists(os.path.join(folder, "one.txt")), 10), "Delete takes one.txt away")
    check(in_trash(s, "one.txt", folder), "one.txt is in the trash whole, with where it came from")
    return check(wait_for(lambda: "one.txt" not in row_names(s.rows), 10),
                 "the list no longer shows one.txt: %s" % row_names(s.rows))


def step_menu_takes_every_selected_row(s):
    folder = keys_folder(s)
    chosen = select_rows(s, "five.txt", 3)
    if not chosen:
        return False
    if not s.menu_command("Move to Trash", "Shift+F10 shows the context menu of the three rows",
                          lambda: keys("shift+F10")):
        return False
    check(wait_for(lambda: not any(os.path.exists(os.path.join(folder, n)) for n in chosen), 10),
          "Move to Trash takes all three selected rows away: %s" % os.listdir(folder))
    check(all(in_trash(s, n, folder) for n in chosen), "all three are in the trash whole: %s" % chosen)
    return check(wait_for(lambda: not set(chosen) & set(row_names(s.rows)), 10),
                 "the list no longer shows them: %s" % row_names(s.rows))


def step_selector_on_focus(s):
    """Tabbing to the selector: the object that gains the focus is the one with the selector's
    name, and it reads the entry shown."""
    click(s.path_box)
    if not check(wait_for(lambda: focused_within(s.path_box), 10), "a click gives the path box the focus"):
        return False
    s.events.forget()
    keys("shift+Tab")
    gained = wait_for(lambda: s.events.latest(Atspi.Role.COMBO_BOX), 10)
    if not check(gained is not None, "Shift+Tab brings the focus back to the selector"):
        return False
    entry = text_of(s.selector)
    check(gained.get_name() == "Folder identifier", "the focused selector says what it is: %r" % gained.get_name())
    check(entry.startswith("CSIDL_") and text_of(gained) == entry,
          "the focused selector reads its entry: %r" % text_of(gained))
    return True
