#!/usr/bin/python3
"""The real program driven from outside through AT-SPI, as a user and a screen reader see it: the
Linux driver of the user scenarios in scenarios.tsv (SEQUENCE below).

Run inside a private X display and session bus (run_atspi_suite.sh does both):
    atspi_suite.py <program>
The program gets a fresh temporary HOME and XDG folders, and a stand-in web opener on PATH.
Each step reads the panes back the way a screen reader does: the tree's selected node and the
list's rows, each row by the SELECTED state of its first cell (Qt offers no Selection interface).
A step whose precondition failed is skipped, so that one fault is reported once.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

from atspi_driver import *  # noqa: F401,F403
import atspi_driver
import steps_names
import steps_names27
from steps_pointer import build_pointer_folder, step_down_then_enter, step_menu_keys, step_quick_right_click, step_tree_right_click
import steps_drawing
from steps_general import check_stop_icon, step_choose_by_arrow_keys, step_close, step_footer_links
import steps_commands
import steps_keys
import steps_watch
import steps_details
import steps_treeread
import steps_input


def build_home(home):
    """The user's folders the suite works in. Documents is CSIDL_PERSONAL's folder: no
    user-dirs.dirs names another."""
    documents = os.path.join(home, "Documents")
    os.makedirs(os.path.join(documents, "Letters"))
    os.makedirs(os.path.join(home, ".config"))
    for name in ("Documents/notes.txt", "Documents/old.txt", "Documents/Letters/draft.txt", "hello.txt",
                 ".config/settings.conf"):
        with open(os.path.join(home, name), "w") as f:
            f.write(name)
    steps_names.build_home_names(home)
    build_pointer_folder(home)
    steps_names27.build_disguises_folder(home)


def home_rows(home):
    return sorted(os.listdir(home))  # hidden ones too: the list shows them


def step_start(s):
    window = wait_for(lambda: next((n for n in walk(s.app) if n.get_name() == "Vireldo"), None))
    check(window is not None, "its window is called \"Vireldo\"")
    check(s.value is not None, "the value label reads its value \"$30 / 48\"")
    if s.value is not None:
        check(s.value.get_description() == "Folder number", "the value label says what the value is in its description")
    for control, what in ((s.selector, "the selector"), (s.path_box, "the path box"),
                          (s.tree, "the folder tree"), (s.rows, "the file list")):
        check(control is not None, "%s is there" % what)
    return None not in (window, s.value, s.selector, s.path_box, s.tree, s.rows)


def step_choose_with_mouse(s):
    # The selector's text field takes clicks as text; its drop-down opens from the arrow button
    # at its right end. The list opens at the current entry, the first one: CSIDL_APPDATA is
    # among the entries it shows.
    box = s.selector.get_extents(Atspi.CoordType.SCREEN)
    popup = next((n for n in walk(s.selector) if n.get_role() == Atspi.Role.LIST), None)
    click(s.selector, at=(box.x + box.width - 6, box.y + box.height // 2))
    opened = wait_for(lambda: popup is not None and has_state(popup, Atspi.StateType.VISIBLE)
                      and popup.get_extents(Atspi.CoordType.SCREEN).height > 0, 10)
    if not check(opened, "a click on the selector's arrow drops its list down"):
        return False
    entry = next((n for n in walk(popup) if n.get_name() == "CSIDL_APPDATA"), None)
    shown = popup.get_extents(Atspi.CoordType.SCREEN)
    x, y = centre(entry) if entry is not None else (-1, -1)
    if not check(shown.y <= y < shown.y + shown.height,
                 "the dropped-down list shows CSIDL_APPDATA (at %d in %d..%d)" % (y, shown.y, shown.y + shown.height)):
        return False
    click(entry, at=(x, y))
    chosen = wait_for(lambda: s.value_label("$1A / 26"), 10)
    check(chosen, "a click on CSIDL_APPDATA chooses it: the value label reads \"$1A / 26\"")
    check(wait_for(lambda: not has_state(popup, Atspi.StateType.VISIBLE), 10), "the list closes after the click")
    check(wait_for(lambda: text_of(s.selector) == "CSIDL_APPDATA", 5),
          "the selector reads the chosen entry: %r" % text_of(s.selector))
    check(text_of(s.path_box) == s.config_home + "/", "the path box reads %r" % text_of(s.path_box))
    check(wait_for(lambda: selected_names(s.tree) == [".config"] and "settings.conf" in row_names(s.rows), 10),
          "the tree selects .config, without the focus, and the list shows its items: %s" % describe(s.tree, s.rows))
    return chosen


def choose_by_typing(s, typed, value):
    """Types into the selector's field as a user does. Typing runs the selection handler for each
    prefix that completes to another entry; the prefixes here never meet a folder on the way, so no
    handler that moves the panes runs nested in another (whose value would then win)."""
    # A click into the field, as a user does: Qt's selector does not take the focus when asked
    # through AT-SPI. Keys typed before the focus has arrived would go elsewhere.
    field = next((n for n in walk(s.selector) if n.get_role() == Atspi.Role.TEXT), None)
    click(field)
    if not check(wait_for(lambda: focused(field), 10), "a click gives the selector the focus"):
        return False
    # What a screen reader announces as the focus arrives: the field, by the selector's name.
    check(field.get_name() == "Folder identifier", "the focused field says what the selector is: %r" % field.get_name())
    select_all()
    if not check(wait_for(lambda: whole_text_selected(field), 10), "Ctrl+A selects the selector's whole text"):
        return False
    type_text(typed)
    chosen = wait_for(lambda: s.value_label(value), 10)
    check(chosen, "typing %s chooses an entry and the value label reads %r: %r, the selector %r"
          % (typed, value, s.value.get_name(), text_of(s.selector)))
    return chosen


def step_choose_by_typing(s):
    if not choose_by_typing(s, "CSIDL_PERS", "$05 / 5"):
        return False
    check(wait_for(lambda: text_of(s.selector) == "CSIDL_PERSONAL", 5),
          "the selector reads the completed entry: %r" % text_of(s.selector))
    check(text_of(s.path_box) == s.documents + "/", "the path box reads %r" % text_of(s.path_box))
    check(wait_for(lambda: panes_show(s.tree, s.rows, "Documents", ["Letters", "notes.txt", "old.txt"]), 10),
          "the tree selects Documents and the list shows its items: %s" % describe(s.tree, s.rows))
    return True


def step_open_folder_in_list(s):
    cell = wait_for(lambda: first_cell_named(s.rows, "Letters"), 10)
    if not check(cell is not None, "the list shows the folder Letters"):
        return False
    click(cell, "b1d")
    check(wait_for(lambda: panes_show(s.tree, s.rows, "Letters", ["draft.txt"]), 10),
          "a double-click on Letters opens it in the list, and the tree selects it: %s" % describe(s.tree, s.rows))
    # Only a choice in the selector writes the path box.
    check(text_of(s.path_box) == s.documents + "/", "the path box still reads the chosen folder: %r"
          % text_of(s.path_box))
    # And from the keyboard: Backspace shows the parent, Enter on a folder row opens it.
    press(KEY_BACKSPACE)
    check(wait_for(lambda: panes_show(s.tree, s.rows, "Documents", ["Letters", "notes.txt", "old.txt"]), 10),
          "Backspace in the list goes back up to Documents: %s" % describe(s.tree, s.rows))
    if s.select_row("Letters") is None:
        return False
    press(KEY_RETURN)
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "Letters", ["draft.txt"]), 10),
                 "Enter on the row Letters opens it: %s" % describe(s.tree, s.rows))


def step_click_path_box(s):
    click(s.path_box)
    check(wait_for(lambda: panes_show(s.tree, s.rows, "Documents", ["Letters", "notes.txt", "old.txt"]), 10),
          "a click into the path box brings both panes back to Documents: %s" % describe(s.tree, s.rows))
    check(wait_for(lambda: focused_within(s.path_box), 5), "the path box has the focus after the click")
    check(text_of(s.path_box) == s.documents + "/", "the path box keeps its text: %r" % text_of(s.path_box))
    # The box shows the path; typing into it changes nothing.
    select_all()
    type_text("x")
    time.sleep(0.3)  # nothing to wait for: the text must stay as it is
    check(text_of(s.path_box) == s.documents + "/", "the path box takes no typing: %r" % text_of(s.path_box))


def step_trash(s):
    if not s.context_menu_command("old.txt", "Move to Trash"):
        return False
    trash = os.path.join(s.data_home, "Trash")
    check(wait_for(lambda: not os.path.exists(os.path.join(s.documents, "old.txt")), 10), "old.txt leaves Documents")
    check(content_of(os.path.join(trash, "files", "old.txt")) == "Documents/old.txt",
          "old.txt arrives whole in the trash's files")
    text = content_of(os.path.join(trash, "info", "old.txt.trashinfo")) or ""
    check(text.startswith("[Trash Info]\n") and ("\nPath=%s/old.txt\n" % s.documents) in text
          and "\nDeletionDate=" in text, "the trash keeps where it came from in old.txt.trashinfo: %r" % text)
    check(wait_for(lambda: sorted(row_names(s.rows)) == ["Letters", "minutes.txt"], 10),
          "the list no longer shows old.txt: %s" % row_names(s.rows))
    return True


def step_error_box(s):
    # The folder in the path box goes away under the program: it gets a new name from the list.
    press(KEY_BACKSPACE)
    home_name = os.path.basename(s.home)
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, home_name, home_rows(s.home)), 10),
                 "Backspace shows the home folder: %s" % describe(s.tree, s.rows)):
        return False
    if not s.context_menu_command("Documents", "Rename"):
        return False
    editor = wait_for(s.row_editor, 10)
    if not check(editor is not None, "Rename opens the row's name for editing"):
        return False
    select_all()
    type_text("Papers")
    check(wait_for(lambda: text_of(editor) == "Papers", 5), "the editor takes the new name")
    press(KEY_RETURN)
    papers = os.path.join(s.home, "Papers")
    if not check(wait_for(lambda: os.path.isdir(papers) and not os.path.exists(s.documents), 10),
                 "Documents is renamed to Papers on disk"):
        return False
    check(wait_for(lambda: "Papers" in row_names(s.rows) and "Documents" not in row_names(s.rows), 10),
          "the list shows Papers: %s" % row_names(s.rows))

    click(s.path_box)
    box = wait_for(lambda: s.top_level(Atspi.Role.ALERT), 10)
    if not check(box is not None, "a click into the path box of a folder that is gone shows the error box"):
        return False
    check(box.get_name() == s.title, "the error box's title is the application's, %r: %r" % (s.title, box.get_name()))
    expected = PATH_ERROR % (s.documents + "/")
    labels = [n.get_name() for n in walk(box) if n.get_role() == Atspi.Role.LABEL]
    check(expected in labels, "the error box reads %r: %s" % (expected, labels))
    check_stop_icon(box)
    ok = find(box, Atspi.Role.PUSH_BUTTON, "OK")
    check(ok is not None, "the error box has an OK button")
    check(wait_for(lambda: focused_within(box), 10), "the error box has the keyboard focus")
    press(KEY_RETURN)
    check(wait_for(lambda: s.top_level(Atspi.Role.ALERT) is None, 10), "Enter dismisses the error box")
    # The window answers again: a choice in the selector moves the panes.
    focus_window("Vireldo")
    if not choose_by_typing(s, "CSIDL_PROF", "$28 / 40"):
        return False
    check(text_of(s.path_box) == s.home + "/", "the path box reads the chosen folder: %r" % text_of(s.path_box))
    check(wait_for(lambda: panes_show(s.tree, s.rows, home_name, home_rows(s.home)), 10),
          "the tree selects the home folder and the list shows its items, hello.txt among them: %s"
          % describe(s.tree, s.rows))
    return True


def step_start_and_show(s):
    return step_start(s) and check(focus_window("Vireldo"), "the window shows")


# The rows of scenarios.tsv this driver runs, in the order it runs them: each starts from the
# state the one before left. None marks a step of its own that no row names. A step that fails
# skips the steps after it, but for those that need nothing before them.
SEQUENCE = [
    ("start_on_first_entry", step_start_and_show, False),
    ("choose_by_mouse", step_choose_with_mouse, False),
    ("choose_by_typing", step_choose_by_typing, False),
    ("choose_by_arrow_keys", step_choose_by_arrow_keys, False),
    ("open_folder_by_double_click_and_enter", step_open_folder_in_list, False),
    ("path_box_click_brings_panes_back", step_click_path_box, False),
    ("rename_with_f2_in_both_panes", steps_names.step_rename_with_f2_in_both_panes, False),
    ("refused_rename_shows_the_systems_text", steps_names.step_refused_rename, False),
    ("trash_from_menu", step_trash, False),
    ("error_box_read_and_dismissed", step_error_box, False),
    ("copy_paste_two_files_with_keys", steps_keys.step_copy_paste_with_keys, False),
    ("delete_moves_to_trash", steps_keys.step_delete_moves_to_trash, False),
    ("menu_command_takes_every_selected_row", steps_keys.step_menu_takes_every_selected_row, False),
    ("quick_right_click_renames_that_row", step_quick_right_click, True),
    ("down_then_enter_opens_row", step_down_then_enter, True),
    ("tree_right_click_gives_that_nodes_menu", step_tree_right_click, True),
    ("menu_key_and_shift_f10_in_both_panes", step_menu_keys, True),
    ("selector_name_and_value_on_focus", steps_keys.step_selector_on_focus, True),
    # These two leave the path box empty or on another folder: after the steps that start from it.
    ("desktop_children_by_display_names", steps_names.step_desktop_children, False),
    ("virtual_folders_end_with_empty_path_box", steps_names.step_virtual_folders, False),
    ("value_label_whole_for_every_entry", steps_drawing.step_value_label_whole, True),
    ("columns_show_headings_and_keep_dragged_width", steps_drawing.step_columns, True),
    ("bidi_names_show_their_controls", steps_names27.step_bidi_names, True),
    ("menu_letters_choose_at_once", steps_names27.step_menu_letters, True),
    ("properties_of_a_long_name_fit_the_screen", steps_names27.step_long_name_properties, True),
    ("unreadable_folder_says_why", steps_names27.step_unreadable_folder, True),
    ("footer_links_by_mouse", step_footer_links, True),
    ("another_program_changes_the_shown_folder", steps_watch.step_another_program_changes_the_shown_folder, True),
    ("new_subfolder_of_shown_never_expanded_node", steps_watch.step_new_subfolder_of_shown_never_expanded_node, True),
    ("shown_folder_renamed_deleted_or_ancestor_renamed",
     steps_watch.step_shown_folder_renamed_deleted_or_ancestor_renamed, True),
    ("f5_reads_the_folder_again", steps_watch.step_f5_reads_the_folder_again, False),
    ("every_row_shows_its_own_size", steps_details.step_every_row_shows_its_own_size, True),
    ("menu_open_opens_folder_in_the_pane", steps_commands.step_menu_open_opens_folder_in_the_pane, True),
    ("links_list_with_their_kinds", steps_treeread.step_links_list_with_their_kinds, True),
    ("f2_with_a_modifier_edits_no_name", steps_input.step_f2_with_a_modifier_edits_no_name, True),
    ("right_click_below_rows_clears_selection", steps_input.step_right_click_below_rows_clears_selection, True),
    # Last: the program ends with it.
    ("closing_ends_with_exit_code_0", step_close, True),
]

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenarios.tsv")


def read_table(path=TABLE):
    """The table's rows as (id, scenario, linux, windows); a malformed line as (None, line, "", "")."""
    rows = []
    header = True
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            if header:
                header = False
                continue
            cells = line.split("\t")
            rows.append(tuple(cells) if len(cells) == 4 and cells[0] else (None, line, "", ""))
    return rows


def says_why_not(cell):
    return cell.startswith("not here: ") and len(cell) > len("not here: ")


def check_table(rows):
    """Every row that Linux is to run has a step here, and no step claims a row the table lacks."""
    implemented = [sid for sid, _, _ in SEQUENCE if sid]
    ids = [row[0] for row in rows]
    problems = []
    for sid, scenario, linux, windows in rows:
        if sid is None:
            problems.append("a row without four cells split by tabs: %r" % scenario)
            continue
        if ids.count(sid) != 1:
            problems.append("%s names more than one row" % sid)
        if not all(c == "run" or says_why_not(c) for c in (linux, windows)):
            problems.append("%s says neither \"run\" nor \"not here: <why>\": %r, %r" % (sid, linux, windows))
        if linux == "run" and sid not in implemented:
            problems.append("%s has no step in the Linux driver" % sid)
        if linux != "run" and sid in implemented:
            problems.append("%s is not for Linux, yet has a step here" % sid)
    for sid in set(implemented):
        if implemented.count(sid) != 1:
            problems.append("the step for %s runs twice" % sid)
        if sid not in ids:
            problems.append("the step for %s has no row in the table" % sid)
    check(not problems, "the %d rows of the scenario table each have a step here, or say why not: %s"
          % (len(rows), problems))


def run_scenarios(s):
    check_table(read_table())
    failed = False
    for sid, step, independent in SEQUENCE:
        label = sid or step.__name__
        if failed and not independent:
            print("skip  %s: a step before it failed" % label, flush=True)
            continue
        print("----  %s" % label, flush=True)
        if step(s) is False:
            failed = True


def main(program):
    home = tempfile.mkdtemp(prefix="vireldo-atspi-")
    bin_dir = os.path.join(home, "bin")
    os.makedirs(bin_dir)
    opened = os.path.join(home, "opened")
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$@" > "%s"\n' % opened)
    os.chmod(opener, 0o755)
    build_home(home)
    steps_watch.prepare_watch_folders(home)
    data_home = os.path.join(home, ".local/share")
    env = program_environment(home, bin_dir)
    command = program_command(program)
    process = subprocess.Popen(command, env=env)
    try:
        app = wait_for(lambda: application(process.pid) or process.poll() is not None)
        if process.poll() is not None:
            check(False, "the program runs: it ended with exit code %d before it registered" % process.returncode)
            return
        check(app is not None, "the program registers with the accessibility bus")
        if app is None:
            return
        s = Session(app, home, program)
        s.data_home = data_home
        s.opened = opened
        s.process = process
        run_scenarios(s)
    finally:
        stop_program(process)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    started = time.monotonic()
    main(sys.argv[1])
    print("%d failed (%.1f s)" % (len(atspi_driver.failures), time.monotonic() - started))
    sys.exit(1 if atspi_driver.failures else 0)
