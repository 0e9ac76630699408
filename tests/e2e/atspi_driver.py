"""What the AT-SPI driver of the scenarios is made of: checks, waits, reading the panes as a
screen reader does, input as a user gives it, and the session with the program's controls. The
steps (atspi_suite.py and the steps_*.py beside it) take all of it with `from atspi_driver import *`.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = []

KEY_RETURN = 0xff0d
KEY_BACKSPACE = 0xff08
KEY_F2 = 0xffbf
KEY_MENU = 0xff67
KEY_DOWN = 0xff54
KEY_ESCAPE = 0xff1b

# What the program says when the tree cannot take the path handed to it.
PATH_ERROR = 'Fehler beim Festlegen des Pfades: "%s"'


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return bool(condition)


def wait_for(probe, seconds=20.0):
    """The first true result of probe within seconds, else None. Accessibles vanish while the
    program rebuilds them; a probe that trips over one just tries again."""
    end = time.monotonic() + seconds
    while True:
        while GLib.MainContext.default().iteration(False):
            pass  # the events the program has sent meanwhile
        try:
            found = probe()
        except GLib.Error:
            found = None
        if found:
            return found
        if time.monotonic() >= end:
            return None
        time.sleep(0.1)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(app, role, name=None):
    for node in walk(app):
        if node.get_role() == role and (name is None or node.get_name() == name):
            return node
    return None


def has_state(node, state):
    return node is not None and node.get_state_set().contains(state)


def text_of(node):
    return node.get_text(0, node.get_character_count())


def whole_text_selected(node):
    if node.get_n_selections() != 1:
        return False
    selection = node.get_selection(0)
    return (selection.start_offset, selection.end_offset) == (0, node.get_character_count())


def content_of(path):
    """The file's text, or None when there is no such file."""
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None


# --- what a screen reader reads of the panes ---

def first_cells(view):
    """The first cell of each row of a list or tree view, top to bottom."""
    return [view.get_accessible_at(row, 0) for row in range(view.get_n_rows())]


def row_names(view):
    return [cell.get_name() for cell in first_cells(view) if cell is not None]


def selected_names(view):
    return [cell.get_name() for cell in first_cells(view) if has_state(cell, Atspi.StateType.SELECTED)]


def first_cell_named(view, name):
    return next((cell for cell in first_cells(view) if cell is not None and cell.get_name() == name), None)


def panes_show(tree, rows, folder, names):
    """The tree's one selected node is folder and the list's rows are names."""
    return selected_names(tree) == [folder] and sorted(row_names(rows)) == sorted(names)


def describe(tree, rows):
    return "tree selects %s, list shows %s" % (selected_names(tree), row_names(rows))


# --- input as a user gives it ---

def centre(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def click(node, kind="b1c", at=None):
    x, y = at if at else centre(node)
    Atspi.generate_mouse_event(x, y, kind)


def press(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def select_all():
    # AT-SPI synthesises a modifier only by key code; xdotool knows the keyboard's map.
    subprocess.run(["xdotool", "key", "ctrl+a"], timeout=20)


def type_text(text):
    Atspi.generate_keyboard_event(0, text, Atspi.KeySynthType.STRING)


def focus_window(title):
    # No window manager runs here to give a window the keyboard: give it by hand.
    windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % title],
                             capture_output=True, text=True, timeout=20).stdout.split()
    if windows:
        subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], timeout=20)
    return bool(windows)


def focused(node):
    """Whether node has the focus now, asked of the program rather than of the local cache, which
    misses some changes."""
    if node is None:
        return False
    node.clear_cache()
    return has_state(node, Atspi.StateType.FOCUSED)


def focused_within(node):
    return any(focused(n) for n in walk(node))


class EventWatch:
    """What a screen reader hears: the program's focus events and the menus it shows. Neither a
    row's name editor nor a context menu is a child in the program's tree (Qt leaves popups out);
    a screen reader learns of them only from their events."""

    def __init__(self):
        self.gained = []
        self.menus = []
        self.listener = Atspi.EventListener.new(self.heard)
        self.listener.register("object:state-changed:focused")
        self.listener.register("object:state-changed:showing")

    def heard(self, event):
        if not event.detail1:
            return
        try:
            if event.type == "object:state-changed:focused":
                self.gained.append(event.source)
            elif event.source.get_role() == Atspi.Role.POPUP_MENU:
                self.menus.append(event.source)
        except GLib.Error:
            pass  # gone already

    def forget(self):
        self.gained.clear()
        self.menus.clear()

    def latest(self, role):
        """The last accessible of role that gained the focus since forget(), while it keeps it."""
        for node in reversed(self.gained):
            if node.get_role() == role:
                return node if has_state(node, Atspi.StateType.FOCUSED) else None
        return None

    def menu(self):
        """The menu shown since forget(), while it shows."""
        return next((m for m in reversed(self.menus) if has_state(m, Atspi.StateType.SHOWING)), None)


def application_title(program):
    """The program file's name without its extension, every character after the first in lower
    case: what the program shows as its application's title."""
    name = os.path.splitext(os.path.basename(program))[0]
    return name[:1] + name[1:].lower()


class Session:
    def __init__(self, app, home, program):
        self.app = app
        self.title = application_title(program)
        self.home = home
        self.documents = os.path.join(home, "Documents")
        self.config_home = os.path.join(home, ".config")
        self.selector = find(app, Atspi.Role.COMBO_BOX)
        self.path_box = find(app, Atspi.Role.TEXT, "Folder path")
        self.tree = find(app, Atspi.Role.TREE, "Folder tree")
        self.rows = find(app, Atspi.Role.TABLE, "Folder contents")
        self.value = wait_for(lambda: find(app, Atspi.Role.LABEL, "$30 / 48"))
        self.events = EventWatch()

    def value_label(self, text):
        return self.value is not None and self.value.get_name() == text

    def top_level(self, role):
        """A window of the program besides the main one, such as a message box. They stand at the
        top of the program's tree; the main window's many cells need no walk."""
        for i in range(self.app.get_child_count()):
            node = self.app.get_child_at_index(i)
            if node is not None and node.get_role() == role and has_state(node, Atspi.StateType.SHOWING):
                return node
        return None

    def row_editor(self):
        """The line edit that renames a row in place, once it has the focus."""
        return self.events.latest(Atspi.Role.TEXT)

    def select_row(self, name):
        cell = wait_for(lambda: first_cell_named(self.rows, name), 10)
        if not check(cell is not None, "the list shows the row %s: %s" % (name, row_names(self.rows))):
            return None
        # A click on the row that is selected already would start editing its name a moment later,
        # into whatever the next keys are meant for; a user clicks only another row.
        if not (selected_names(self.rows) == [name] and focused(cell)):
            click(cell)
        selected = wait_for(lambda: selected_names(self.rows) == [name] and focused(first_cell_named(self.rows, name)), 10)
        check(selected, "the row %s is selected, and only it, and has the focus: %s"
              % (name, selected_names(self.rows)))
        return cell if selected else None

    def context_menu_command(self, row, command):
        """Calls up the row's context menu from the keyboard and chooses command with the arrow
        keys and Enter, as a keyboard user does."""
        if self.select_row(row) is None:
            return False
        return self.menu_command(command, "the Menu key shows the context menu of %s" % row)

    def menu_command(self, command, what, call_up=lambda: press(KEY_MENU)):
        """Calls up the context menu of what is selected (by default with the Menu key) and
        chooses command with the arrow keys and Enter, as a keyboard user does."""
        self.events.forget()
        call_up()
        menu = wait_for(self.events.menu, 10)
        if not check(menu is not None, what):
            return False
        return self.choose_in_menu(menu, command)

    def choose_in_menu(self, menu, command):
        """Chooses command in the menu that shows, with the arrow keys and Enter."""
        seen = []

        def next_item():
            item = self.events.latest(Atspi.Role.MENU_ITEM)
            return item if item is not None and item.get_name() not in seen[-1:] else None

        while command not in seen and len(seen) <= menu.get_child_count():
            press(KEY_DOWN)
            item = wait_for(next_item, 10)
            if item is None:
                break
            seen.append(item.get_name())
        if not check(command in seen, "the arrow keys reach %s in the menu: %s" % (command, seen)):
            press(KEY_ESCAPE)
            return False
        press(KEY_RETURN)
        return check(wait_for(lambda: not has_state(menu, Atspi.StateType.SHOWING), 10),
                     "Enter on %s closes the menu" % command)


# --- the program started as the suites start it ---

def program_environment(home, bin_dir=None):
    """The program's environment: HOME and the XDG folders in home, the accessibility bridge on,
    bin_dir (stand-ins for outside programs) first on PATH."""
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    if bin_dir:
        env["PATH"] = bin_dir + ":" + env.get("PATH", "")
    env.pop("XDG_RUNTIME_DIR", None)
    return env


def program_command(program):
    """The command that starts program as a user's program: run as root, it meets the folders'
    permissions all the same (root's would read past them)."""
    if os.geteuid() == 0 and shutil.which("setpriv"):
        return ["setpriv", "--inh-caps=-dac_override,-dac_read_search",
                "--bounding-set=-dac_override,-dac_read_search", "--", program]
    return [program]


def stop_program(process):
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
