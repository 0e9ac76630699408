"""The hung-disk cases of the properties window and of a paste into the hung mount: the
properties open at once and fill in once the mount answers; a paste that the mount holds in a
write takes its Cancel at once and says what the mount holds; the window closes while it is held;
and nothing that passes for the pasted file is left behind."""
import os
import subprocess

from atspi_driver import *  # noqa: F401,F403
from hang_driver import write_files
from steps_hang_close import MOUNT_ROWS, choose_home, open_mount_in_list

BIG = "big.bin"
BIG_BYTES = 16 << 20  # many writes into the mount: it is held inside one of them
PASTE_DELAY_MS = 150  # each call on the mount while the paste runs, so that it is still under way
HELD = "The file system still holds \""


def keys(combination):
    # AT-SPI synthesises a modifier only by key code; xdotool knows the keyboard's map.
    subprocess.run(["xdotool", "key", combination], timeout=20)


def field(dialog, title):
    """The text of the properties window's field title ("Name", "Size", ...), None when absent."""
    node = next((n for n in walk(dialog) if n.get_name() == title and n.get_role() != Atspi.Role.LABEL), None)
    return text_of(node) if node is not None else None


# --- Alt+Enter on a row of the hung mount ---

def select_mounted_row(s):
    """Opens the mount, ~/mnt, in the list and selects its row one.txt, while the mount answers."""
    return open_mount_in_list(s) and s.select_row("one.txt") is not None


def properties_key(s):
    keys("alt+Return")


def properties_open_reading(s):
    dialog = wait_for(lambda: s.top_level(Atspi.Role.DIALOG), 5)
    if not check(dialog is not None, "Alt+Enter opens the properties window at once"):
        return False
    s.properties = dialog
    return check(field(dialog, "Name") == "one.txt" and field(dialog, "Status") is not None
                 and field(dialog, "Size") is None,
                 "it shows the name and says it is reading: name %r, status %r, size %r"
                 % (field(dialog, "Name"), field(dialog, "Status"), field(dialog, "Size")))


def properties_filled_in(s):
    dialog = s.properties
    filled = wait_for(lambda: field(dialog, "Status") is None and field(dialog, "Size") is not None, 10)
    check(filled and "7 bytes" in field(dialog, "Size") and field(dialog, "Owner"),
          "the size and the owner fill in: size %r, owner %r" % (field(dialog, "Size"), field(dialog, "Owner")))
    close = next((n for n in walk(dialog) if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == "Close"), None)
    if close is not None:
        click(close)
    closed = wait_for(lambda: s.top_level(Atspi.Role.DIALOG) is None, 10)
    return check(closed, "and the window closes") and bool(filled)


# --- a paste into the hung mount ---

def paste_home(home, backing):
    """~/big.bin (16 MiB) is to be pasted into ~/mnt, the mount (holding one.txt, two.txt)"""
    write_files(backing, MOUNT_ROWS)
    with open(os.path.join(home, BIG), "wb") as f:
        f.write(os.urandom(4096) * (BIG_BYTES // 4096))
    mountpoint = os.path.join(home, "mnt")
    os.makedirs(mountpoint)
    return mountpoint


def start_slow_paste(s):
    """Copies big.bin with Ctrl+C, opens the mount in the list and pastes with Ctrl+V while each
    call on the mount takes a while, and finds the progress window's Cancel."""
    if not choose_home(s) or s.select_row(BIG) is None:
        return False
    keys("ctrl+c")
    cell = first_cell_named(s.rows, "mnt")
    if not check(cell is not None, "the list shows the row mnt: %s" % row_names(s.rows)):
        return False
    click(cell, "b1d")
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "mnt", MOUNT_ROWS), 10),
                 "a double-click opens mnt: %s" % describe(s.tree, s.rows)):
        return False
    s.mount.delay(PASTE_DELAY_MS)
    keys("ctrl+v")
    dialog = wait_for(lambda: s.top_level(Atspi.Role.DIALOG), 10)
    if not check(dialog is not None and dialog.get_name() == "Copying",
                 "the paste shows its progress window: %s" % (dialog.get_name() if dialog else None)):
        return False
    cancel = next((n for n in walk(dialog) if n.get_role() == Atspi.Role.PUSH_BUTTON), None)
    if not check(cancel is not None and cancel.get_name() == "Cancel", "with its Cancel button"):
        return False
    s.progress = dialog
    s.cancel_at = centre(cancel)
    return check(wait_for(lambda: writing(s), 10), "the paste writes into the mount: %s" % os.listdir(s.mount.backing))


def writing(s):
    """Whether the copy has bytes in the mount yet: the paste is in its writes. Read in the backing
    folder, so that no call of the test's reaches the mount."""
    for name in os.listdir(s.mount.backing):
        if name not in MOUNT_ROWS and os.path.getsize(os.path.join(s.mount.backing, name)) > 0:
            return True
    return False


def click_cancel(s):
    click(None, "b1c", at=s.cancel_at)


def held_text(dialog):
    node = next((n for n in walk(dialog) if n.get_role() == Atspi.Role.LABEL and n.get_name().startswith(HELD)), None)
    return node.get_name() if node is not None else None


def cancel_answered(s):
    dialog = s.progress
    said = wait_for(lambda: held_text(dialog), 5)
    check(said is not None and os.path.join(s.home, BIG) in said,
          "the progress window says the file system still holds big.bin: %r" % said)
    close = wait_for(lambda: next((n for n in walk(dialog) if n.get_role() == Atspi.Role.PUSH_BUTTON
                                   and n.get_name() == "Close"), None), 5)
    if not check(close is not None, "its Cancelling\u2026 button becomes Close"):
        return False
    click(close)
    return check(wait_for(lambda: not has_state(dialog, Atspi.StateType.SHOWING), 5),
                 "Close lets the progress window go while the mount still holds the paste") and said is not None


def paste_cancelled_cleanly(s):
    """Once the mount answers, the cancelled paste takes its half copy away: the mount holds what
    it held, and no hidden temporary either."""
    s.mount.delay(0)

    def left():
        return sorted(os.listdir(s.mount.path()))
    if not check(wait_for(lambda: left() == MOUNT_ROWS, 10), "no half copy of big.bin stays in the mount: %s" % left()):
        return False
    return check(wait_for(lambda: sorted(row_names(s.rows)) == MOUNT_ROWS, 10),
                 "the list shows the mount as it was: %s" % row_names(s.rows))


def paste_left_nothing(s):
    """The program has ended while the mount held its paste; once the mount answers, the paste
    (its own process) stops and takes its half copy away."""
    s.mount.delay(0)

    def left():
        return sorted(os.listdir(s.mount.backing))
    return check(wait_for(lambda: left() == MOUNT_ROWS, 10), "no half copy of big.bin stays in the mount: %s" % left())


def no_input(s):
    """The paste's own write is what the mount holds."""
