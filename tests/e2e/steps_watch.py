"""Steps of the scenario table for the folder watch: another program changes what the panes show,
and the panes follow (rows, sizes and dates, the tree's nodes and expand buttons, the shown folder
renamed or deleted under them), with one watch on the shown folder; and F5 reads it again."""
import os
import shutil
import time

from atspi_driver import *  # noqa: F401,F403

KEY_F5 = 0xffc2
SIZE_COLUMN = 1
DATE_COLUMN = 3


def choose_by_typing(s, typed, value):
    """The selector typed into as the suite's own steps do (its module is the program's __main__)."""
    from atspi_suite import choose_by_typing as choose
    return choose(s, typed, value)


def prepare_watch_folders(home):
    """The folders these steps choose in the selector, made with the home folder before the program
    starts."""
    for folder in ("Music/Albums", "Pictures", "Videos/Clips/Old"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    with open(os.path.join(home, "Music", "song.ogg"), "w") as f:
        f.write("x" * 10)


def cell_text(rows, name, column):
    for row in range(rows.get_n_rows()):
        cell = rows.get_accessible_at(row, 0)
        if cell is not None and cell.get_name() == name:
            other = rows.get_accessible_at(row, column)
            return other.get_name() if other is not None else None
    return None


def tree_rows_near(tree, name):
    """The tree's rows from name on, a few: what a message needs of a tree of hundreds of rows."""
    names = row_names(tree)
    return names[names.index(name):names.index(name) + 6] if name in names else names[-6:]


def tree_node(tree, name):
    return first_cell_named(tree, name)


def expandable(node):
    if node is None:
        return None
    node.clear_cache()
    return has_state(node, Atspi.StateType.EXPANDABLE)


def expanded(node):
    if node is None:
        return False
    node.clear_cache()
    return has_state(node, Atspi.StateType.EXPANDED)


def click_expand_button(tree, name):
    """A click where the node's expand button is drawn: in the indentation just before its text."""
    node = tree_node(tree, name)
    if node is None:
        return None
    box = node.get_extents(Atspi.CoordType.SCREEN)
    click(node, at=(box.x - 9, box.y + box.height // 2))
    return node


def watches_on(pid, path):
    """How many inotify watches the program holds on the folder at path (every descriptor's)."""
    inode = os.stat(path).st_ino
    count = 0
    fd_dir = "/proc/%d/fd" % pid
    for fd in os.listdir(fd_dir):
        try:
            if os.readlink(os.path.join(fd_dir, fd)) != "anon_inode:inotify":
                continue
            with open("/proc/%d/fdinfo/%s" % (pid, fd)) as f:
                for line in f:
                    if line.startswith("inotify ") and ("ino:%x " % inode) in line:
                        count += 1
        except OSError:
            continue
    return count


def check_one_watch(s, path, what):
    pid = s.app.get_process_id()
    check(wait_for(lambda: watches_on(pid, path) == 1, 10),
          "one watch on the shown folder %s, not two: %d" % (what, watches_on(pid, path)))


def step_another_program_changes_the_shown_folder(s):
    music = os.path.join(s.home, "Music")
    focus_window("Vireldo")
    if not choose_by_typing(s, "CSIDL_MYMU", "$0D / 13"):
        return False
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "Music", ["Albums", "song.ogg"]), 10),
                 "the panes show Music: %s" % describe(s.tree, s.rows)):
        return False
    check_one_watch(s, music, "Music")
    size_before = wait_for(lambda: cell_text(s.rows, "song.ogg", SIZE_COLUMN), 5)

    # Made: a file and a folder.
    with open(os.path.join(music, "new.txt"), "w") as f:
        f.write("new")
    os.mkdir(os.path.join(music, "Live"))
    check(wait_for(lambda: sorted(row_names(s.rows)) == ["Albums", "Live", "new.txt", "song.ogg"], 10),
          "the list shows the new file and folder: %s" % row_names(s.rows))

    # Written and touched: the row shows the size and date on the disk.
    with open(os.path.join(music, "song.ogg"), "a") as f:
        f.write("y" * 5000)
    check(wait_for(lambda: cell_text(s.rows, "song.ogg", SIZE_COLUMN) not in (None, size_before), 10),
          "a file written to shows its new size: %r, was %r" % (cell_text(s.rows, "song.ogg", SIZE_COLUMN), size_before))
    old = time.mktime((2001, 2, 3, 12, 0, 0, 0, 0, -1))
    os.utime(os.path.join(music, "new.txt"), (old, old))
    check(wait_for(lambda: "2001" in (cell_text(s.rows, "new.txt", DATE_COLUMN) or ""), 10),
          "a file touched shows its new date: %r" % cell_text(s.rows, "new.txt", DATE_COLUMN))

    # Renamed while selected: it stays selected under its new name.
    if s.select_row("new.txt") is None:
        return False
    os.rename(os.path.join(music, "new.txt"), os.path.join(music, "renamed.txt"))
    check(wait_for(lambda: "renamed.txt" in row_names(s.rows) and "new.txt" not in row_names(s.rows), 10),
          "the list shows the new name: %s" % row_names(s.rows))
    check(wait_for(lambda: selected_names(s.rows) == ["renamed.txt"], 10),
          "the renamed row stays selected: %s" % selected_names(s.rows))

    # The tree: the node's button follows its sub-folders, and answers a click.
    os.rename(os.path.join(music, "Albums"), os.path.join(music, "Records"))
    shutil.rmtree(os.path.join(music, "Live"))
    check(wait_for(lambda: sorted(row_names(s.rows)) == ["Records", "renamed.txt", "song.ogg"], 10),
          "the list shows the folder renamed and the other gone: %s" % row_names(s.rows))
    click_expand_button(s.tree, "Music")
    check(wait_for(lambda: expanded(tree_node(s.tree, "Music")), 10), "a click on Music's expand button opens it")
    check(wait_for(lambda: "Records" in row_names(s.tree) and "Albums" not in row_names(s.tree)
                   and "Live" not in row_names(s.tree), 10),
          "the tree's nodes under Music are its folders now: %s" % tree_rows_near(s.tree, "Music"))
    # Chosen in the tree, a folder still has one watch, which the tree and the list share.
    records = tree_node(s.tree, "Records")
    if records is not None:
        click(records)
    if check(wait_for(lambda: panes_show(s.tree, s.rows, "Records", []), 10),
             "a click on the Records node shows it: %s" % describe(s.tree, s.rows)):
        check_one_watch(s, os.path.join(music, "Records"), "Records, chosen in the tree")
    # The shown Records deleted: the panes go back to Music.
    shutil.rmtree(os.path.join(music, "Records"))
    os.remove(os.path.join(music, "renamed.txt"))
    check(wait_for(lambda: panes_show(s.tree, s.rows, "Music", ["song.ogg"]), 10),
          "the panes show Music with what is left: %s" % describe(s.tree, s.rows))
    check(wait_for(lambda: "Records" not in row_names(s.tree) and expandable(tree_node(s.tree, "Music")) is False, 10),
          "the tree's Music node has neither the gone folder nor an expand button: %s" % tree_rows_near(s.tree, "Music"))
    check_one_watch(s, music, "Music")
    return True


def step_new_subfolder_of_shown_never_expanded_node(s):
    pictures = os.path.join(s.home, "Pictures")
    focus_window("Vireldo")
    if not choose_by_typing(s, "CSIDL_MYP", "$27 / 39"):
        return False
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "Pictures", []), 10),
                 "the panes show the empty Pictures: %s" % describe(s.tree, s.rows)):
        return False
    check(wait_for(lambda: expandable(tree_node(s.tree, "Pictures")) is False, 10),
          "the Pictures node, without sub-folders, has no expand button")
    os.mkdir(os.path.join(pictures, "holiday"))
    check(wait_for(lambda: row_names(s.rows) == ["holiday"], 10), "the list shows holiday: %s" % row_names(s.rows))
    check(wait_for(lambda: expandable(tree_node(s.tree, "Pictures")), 10),
          "the Pictures node gets an expand button")
    click_expand_button(s.tree, "Pictures")
    check(wait_for(lambda: expanded(tree_node(s.tree, "Pictures")) and "holiday" in row_names(s.tree), 10),
          "a click on the new button opens Pictures and shows holiday: %s" % tree_rows_near(s.tree, "Pictures"))
    # Opened from the list, the new folder has its node selected.
    cell = first_cell_named(s.rows, "holiday")
    if cell is not None:
        click(cell, "b1d")
    return check(wait_for(lambda: panes_show(s.tree, s.rows, "holiday", []), 10),
                 "a double-click on holiday opens it and the tree selects it: %s" % describe(s.tree, s.rows))


def step_shown_folder_renamed_deleted_or_ancestor_renamed(s):
    videos = os.path.join(s.home, "Videos")
    focus_window("Vireldo")
    if not choose_by_typing(s, "CSIDL_MYV", "$0E / 14"):
        return False
    cell = wait_for(lambda: first_cell_named(s.rows, "Clips"), 10)
    if not check(cell is not None, "the list shows Clips: %s" % row_names(s.rows)):
        return False
    click(cell, "b1d")
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "Clips", ["Old"]), 10),
                 "Clips opens: %s" % describe(s.tree, s.rows)):
        return False

    # Renamed in its parent: followed to the new name.
    os.rename(os.path.join(videos, "Clips"), os.path.join(videos, "Clips2"))
    check(wait_for(lambda: panes_show(s.tree, s.rows, "Clips2", ["Old"]), 10),
          "the shown folder renamed: the panes follow it to Clips2: %s" % describe(s.tree, s.rows))
    with open(os.path.join(videos, "Clips2", "after-rename.txt"), "w") as f:
        f.write("1")
    check(wait_for(lambda: "after-rename.txt" in row_names(s.rows), 10),
          "the watch goes on under the new name: %s" % row_names(s.rows))

    # A folder above renamed: followed too.
    cell = first_cell_named(s.rows, "Old")
    if cell is None:
        return check(False, "the list shows Old")
    click(cell, "b1d")
    if not check(wait_for(lambda: panes_show(s.tree, s.rows, "Old", []), 10), "Old opens: %s" % describe(s.tree, s.rows)):
        return False
    os.rename(os.path.join(videos, "Clips2"), os.path.join(videos, "Films"))
    check(wait_for(lambda: "Films" in row_names(s.tree) and "Clips2" not in row_names(s.tree)
                   and selected_names(s.tree) == ["Old"], 10),
          "the folder above renamed: the tree shows Films and still selects Old: %s" % tree_rows_near(s.tree, "Videos"))
    with open(os.path.join(videos, "Films", "Old", "inside.txt"), "w") as f:
        f.write("1")
    check(wait_for(lambda: row_names(s.rows) == ["inside.txt"], 10),
          "the watch follows: a file made in Films/Old shows: %s" % row_names(s.rows))
    check_one_watch(s, os.path.join(videos, "Films", "Old"), "Films/Old")
    # F5 still reads the folder it shows, under its new path.
    press(KEY_F5)
    check(wait_for(lambda: row_names(s.rows) == ["inside.txt"], 10), "F5 reads Films/Old: %s" % row_names(s.rows))

    # Deleted: the panes show the nearest folder above, and the watch goes on there.
    shutil.rmtree(os.path.join(videos, "Films", "Old"))
    check(wait_for(lambda: panes_show(s.tree, s.rows, "Films", ["after-rename.txt"]), 10),
          "the shown folder deleted: the panes show Films: %s" % describe(s.tree, s.rows))
    with open(os.path.join(videos, "Films", "last.txt"), "w") as f:
        f.write("1")
    check(wait_for(lambda: sorted(row_names(s.rows)) == ["after-rename.txt", "last.txt"], 10),
          "the watch goes on in Films: %s" % row_names(s.rows))
    check_one_watch(s, os.path.join(videos, "Films"), "Films")
    return True


def step_f5_reads_the_folder_again(s):
    """A file changed through a hard link in another folder: the shown folder's watch hears nothing
    of it (the system tells the folder the change went through), so only F5 shows it."""
    films = os.path.join(s.home, "Videos", "Films")
    elsewhere = os.path.join(s.home, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    os.link(os.path.join(films, "last.txt"), os.path.join(elsewhere, "last.txt"))
    if s.select_row("last.txt") is None:
        return False
    size_before = wait_for(lambda: cell_text(s.rows, "last.txt", SIZE_COLUMN), 5)
    with open(os.path.join(elsewhere, "last.txt"), "a") as f:
        f.write("z" * 6000)
    time.sleep(1)  # nothing to wait for: the list cannot know
    check(cell_text(s.rows, "last.txt", SIZE_COLUMN) == size_before,
          "the list does not see a change made through another folder: %r" % cell_text(s.rows, "last.txt", SIZE_COLUMN))
    press(KEY_F5)
    check(wait_for(lambda: cell_text(s.rows, "last.txt", SIZE_COLUMN) not in (None, size_before), 10),
          "F5 reads the folder again and shows the new size: %r" % cell_text(s.rows, "last.txt", SIZE_COLUMN))
    check(wait_for(lambda: selected_names(s.rows) == ["last.txt"], 10),
          "F5 keeps the selected row: %s" % selected_names(s.rows))
    return True
