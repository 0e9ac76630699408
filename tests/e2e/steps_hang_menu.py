"""The hung-disk case of the context menu: a right-click on the row of a folder whose disk hangs
shows the menu at once; the commands that wait for the disk's answer (does the folder take new
items) are greyed until it comes, and enabled in the open menu once it does."""
from atspi_driver import *  # noqa: F401,F403
from steps_hang_close import choose_home

MOUNT_ROWS = ["inside.txt"]
WAITS_FOR_THE_DISK = "New Folder"
KNOWN_AT_ONCE = "Rename"


def menu_states(menu):
    """The menu's entries, by name: whether each is enabled."""
    states = {}
    for i in range(menu.get_child_count()):
        item = menu.get_child_at_index(i)
        if item is not None and item.get_role() == Atspi.Role.MENU_ITEM:
            states[item.get_name()] = has_state(item, Atspi.StateType.ENABLED)
    return states


def find_mount_row(s):
    """Chooses the home folder, where the mount point mnt is a row, and notes where the row is."""
    if not choose_home(s):
        return False
    cell = wait_for(lambda: first_cell_named(s.rows, "mnt"), 10)
    if not check(cell is not None, "the list shows the home folder's row mnt: %s" % row_names(s.rows)):
        return False
    s.mount_row = centre(cell)
    return True


def right_click_mount_row(s):
    s.events.forget()
    click(None, "b3c", at=s.mount_row)


def menu_waits_for_the_disk(s):
    s.hung_menu = wait_for(s.events.menu, 5)
    if not check(s.hung_menu is not None, "the right-click shows mnt's menu while the mount hangs"):
        return False
    states = menu_states(s.hung_menu)
    return check(states.get(KNOWN_AT_ONCE) is True and states.get(WAITS_FOR_THE_DISK) is False,
                 "%s is enabled, %s greyed until the disk answers: %s" % (KNOWN_AT_ONCE, WAITS_FOR_THE_DISK, states))


def menu_takes_the_answer(s):
    enabled = wait_for(lambda: menu_states(s.hung_menu).get(WAITS_FOR_THE_DISK) is True, 10)
    ok = check(enabled, "once the mount answers, the open menu enables %s: %s"
               % (WAITS_FOR_THE_DISK, menu_states(s.hung_menu)))
    press(KEY_ESCAPE)
    return ok
