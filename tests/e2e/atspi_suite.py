#!/usr/bin/python3
"""The real program driven from outside through AT-SPI, as a screen reader sees it.

Run inside a private X display and session bus (run_atspi_suite.sh does both):
    atspi_suite.py <program>
The program gets a fresh temporary HOME and XDG folders, and a stand-in web opener on PATH.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)


def wait_for(probe, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    return None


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


def main(program):
    home = tempfile.mkdtemp(prefix="vireldo-atspi-")
    bin_dir = os.path.join(home, "bin")
    os.makedirs(bin_dir)
    opened = os.path.join(home, "opened")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' % opened)
    os.chmod(opener, 0o755)
    open(os.path.join(home, "hello.txt"), "w").close()
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               PATH=bin_dir + ":" + env.get("PATH", ""), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb")
    env.pop("XDG_RUNTIME_DIR", None)
    process = subprocess.Popen([program], env=env)
    try:
        app = wait_for(lambda: application(process.pid))
        check(app is not None, "the program registers with the accessibility bus")
        if app is None:
            return
        window = wait_for(lambda: next((n for n in walk(app) if n.get_name() == "Vireldo"), None))
        check(window is not None, "its window is called \"Vireldo\"")

        value = wait_for(lambda: find(app, Atspi.Role.LABEL, "$30 / 48"))
        check(value is not None, "the value label reads its value \"$30 / 48\"")
        if value is not None:
            check(value.get_description() == "Folder number", "the value label says what the value is in its description")

        # Typing into the selector chooses an entry, as a user does.
        selector = find(app, Atspi.Role.COMBO_BOX)
        check(selector is not None, "the selector is there")
        if selector is not None:
            # No window manager runs here to give the window the keyboard: give it by hand.
            windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Vireldo$"],
                                     capture_output=True, text=True, timeout=20).stdout.split()
            if windows:
                subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], timeout=20)
            selector.grab_focus()
            # Keys typed before the focus has arrived would go elsewhere.
            has_focus = wait_for(lambda: any(n.get_state_set().contains(Atspi.StateType.FOCUSED)
                                             for n in walk(selector)), 10)
            check(has_focus is not None, "the selector takes the focus")
            Atspi.generate_keyboard_event(0, "CSIDL_PROF", Atspi.KeySynthType.STRING)
            chosen = wait_for(lambda: find(app, Atspi.Role.LABEL, "$28 / 40"), 10)
            check(chosen is not None, "typing CSIDL_PROF chooses CSIDL_PROFILE and the value label reads \"$28 / 40\"")

        path_box = find(app, Atspi.Role.TEXT, "Folder path")
        check(path_box is not None, "the path box is there")
        if path_box is not None:
            shown = path_box.get_text(0, path_box.get_character_count())
            check(shown == home + "/", "the path box reads the chosen folder: %r" % shown)

        rows = find(app, Atspi.Role.TREE, "Folder contents")
        check(rows is not None, "the file list is there")
        if rows is not None:
            names = wait_for(lambda: [n.get_name() for n in walk(rows) if n.get_name() == "hello.txt"], 10)
            check(bool(names), "the file list shows the folder's file hello.txt")

        tree = find(app, Atspi.Role.TREE, "Folder tree")
        check(tree is not None, "the folder tree is there")
        if tree is not None:
            selected = [n.get_name() for n in walk(tree)
                        if n.get_role() != Atspi.Role.TREE and n.get_state_set().contains(Atspi.StateType.SELECTED)]
            check(len(selected) == 1, "the tree's selected node is SELECTED without the focus: %s" % selected)

        for name in ("Maker's logo", None):
            link = find(app, Atspi.Role.LINK, name) if name else None
            if name is None:
                links = [n for n in walk(app) if n.get_role() == Atspi.Role.LINK and n.get_name() != "Maker's logo"]
                link = links[0] if links else None
            check(link is not None, "the footer offers the link %s" % (name or "of the web address"))
            if link is None:
                continue
            check(link.get_state_set().contains(Atspi.StateType.FOCUSABLE), "the link takes the keyboard focus")
            actions = [link.get_action_name(i) for i in range(link.get_n_actions())]
            check(len(actions) > 0, "the link has an action to press: %s" % actions)
            if os.path.exists(opened):
                os.remove(opened)
            if actions:
                link.do_action(0)
            check(wait_for(lambda: os.path.exists(opened), 10) is not None, "pressing the link opens the web site")
            # And from the keyboard: Enter on the focused link.
            if os.path.exists(opened):
                os.remove(opened)
            link.grab_focus()
            focused = wait_for(lambda: link.get_state_set().contains(Atspi.StateType.FOCUSED), 5)
            check(focused is not None, "the link takes the focus")
            Atspi.generate_keyboard_event(0xff0d, None, Atspi.KeySynthType.SYM)  # Return
            check(wait_for(lambda: os.path.exists(opened), 10) is not None, "Enter on the link opens the web site")
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)
