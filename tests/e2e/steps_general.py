"""The general rows of the scenario table on the Linux program: choosing with the arrow and page
keys, the footer's links under the mouse and from the keyboard, and closing the window as the
window manager closes it."""
import os
import subprocess
import warnings

from atspi_driver import *  # noqa: F401,F403

KEY_UP = 0xff52
KEY_PAGE_UP = 0xff55
KEY_PAGE_DOWN = 0xff56
KEY_HOME = 0xff50
KEY_END = 0xff57

# (key, the entry it chooses, its number); a page is the dropped list's eight entries less one.
ARROW_STEPS = [
    (KEY_DOWN, "CSIDL_PRINTERS", 4),  # no path: the browsing area hides
    (KEY_DOWN, "CSIDL_PRINTHOOD", 27),
    (KEY_UP, "CSIDL_PRINTERS", 4),
    (KEY_UP, "CSIDL_PERSONAL", 5),
    (KEY_PAGE_DOWN, "CSIDL_SENDTO", 9),
    (KEY_PAGE_DOWN, "CSIDL_WINDOWS", 36),  # short of a page: the last entry
    (KEY_PAGE_UP, "CSIDL_RECENT", 8),
    (KEY_PAGE_UP, "CSIDL_NETWORK", 18),
    (KEY_DOWN, "CSIDL_PERSONAL", 5),
    (KEY_HOME, "CSIDL_PERSONAL", 5),  # the caret's keys: no other entry
    (KEY_END, "CSIDL_PERSONAL", 5),
    (KEY_DOWN, "CSIDL_PRINTERS", 4),  # from the entry Home and End left
    (KEY_UP, "CSIDL_PERSONAL", 5),
]
KEY_NAMES = {KEY_DOWN: "Down", KEY_UP: "Up", KEY_PAGE_DOWN: "Page Down", KEY_PAGE_UP: "Page Up",
             KEY_HOME: "Home", KEY_END: "End"}
# The entries whose folders the suite's home decides.
NO_PATH = ("CSIDL_PRINTERS", "CSIDL_NETWORK")


def value_text(number):
    return "$%02X / %d" % (number, number)


def showing(node):
    node.clear_cache()
    return has_state(node, Atspi.StateType.SHOWING)


def step_choose_by_arrow_keys(s):
    """From CSIDL_PERSONAL, with the focus in the selector's field, where typing left it."""
    if not check(focused_within(s.selector), "the selector has the focus"):
        return False
    for key, entry, number in ARROW_STEPS:
        press(key)
        name = KEY_NAMES[key]
        # A user waits for the choice to show before the next key; the keys that choose nothing
        # are followed by one that does.
        if not check(wait_for(lambda: s.value_label(value_text(number)), 10),
                     "%s chooses %s: the value label reads %r: %r"
                     % (name, entry, value_text(number), s.value.get_name())):
            return False
        check(wait_for(lambda: text_of(s.selector) == entry, 5), "the selector reads %s: %r" % (entry, text_of(s.selector)))
        if entry in NO_PATH:
            check(text_of(s.path_box) == "", "the path box is empty: %r" % text_of(s.path_box))
            check(wait_for(lambda: not showing(s.tree) and not showing(s.rows), 5), "the browsing area hides")
        elif entry == "CSIDL_PERSONAL":
            check(text_of(s.path_box) == s.documents + "/", "the path box reads %r" % text_of(s.path_box))
            check(wait_for(lambda: panes_show(s.tree, s.rows, "Documents", ["Letters", "notes.txt", "old.txt"]), 10),
                  "the tree selects Documents and the list shows its items: %s" % describe(s.tree, s.rows))
    return True


def footer_links(s):
    """The logo and the web address, the links the footer offers."""
    logo = find(s.app, Atspi.Role.LINK, "Maker's logo")
    address = next((n for n in walk(s.app) if n.get_role() == Atspi.Role.LINK and n.get_name() != "Maker's logo"), None)
    return [("the logo", logo), ("the web address", address)]


def step_footer_links(s):
    links = footer_links(s)
    for what, link in links:
        check(link is not None, "the footer offers %s as a link" % what)
    if None in (link for _, link in links):
        return False
    address = links[1][1].get_name()
    opened = s.opened

    def opens(how, act):
        if os.path.exists(opened):
            os.remove(opened)
        act()
        check(wait_for(lambda: (content_of(opened) or "").strip() == address, 10),
              "%s opens the web site %s: %r" % (how, address, content_of(opened)))

    focus_window("Vireldo")
    for what, link in links:
        opens("a click on %s" % what, lambda: click(link))
        check(link.get_state_set().contains(Atspi.StateType.FOCUSABLE), "%s takes the keyboard focus" % what)
        # Qt answers only the older call for an action's name.
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            actions = [link.get_action_name(i) for i in range(link.get_n_actions())]
        if check(len(actions) > 0, "%s has an action to press: %s" % (what, actions)):
            opens("pressing %s" % what, lambda: link.do_action(0))
        link.grab_focus()
        if check(wait_for(lambda: focused(link), 5), "%s takes the focus" % what):
            opens("Enter on %s" % what, lambda: press(KEY_RETURN))
    return True


def send_delete_window(title):
    """What a window manager sends when the user closes a window: WM_DELETE_WINDOW, as a client
    message, to a window that takes part in that protocol. No window manager runs on the test
    display, so this sends it. False when the window does not take part."""
    from Xlib import X, display, protocol
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                           capture_output=True, text=True, timeout=20).stdout.split()
    if not found:
        return False
    screen = display.Display()
    try:
        window = screen.create_resource_object("window", int(found[0]))
        protocols = screen.intern_atom("WM_PROTOCOLS")
        delete = screen.intern_atom("WM_DELETE_WINDOW")
        if delete not in (window.get_wm_protocols() or []):
            return False
        window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                       data=(32, [delete, X.CurrentTime, 0, 0, 0])),
                          event_mask=X.NoEventMask)
        screen.sync()  # a round trip: a mere flush before the close sometimes lost the message
        return True
    finally:
        screen.close()


def step_close(s):
    """The last step: the program is gone after it."""
    if not check(send_delete_window("Vireldo"), "the window takes the window manager's close"):
        return False
    try:
        code = s.process.wait(20)
    except subprocess.TimeoutExpired:
        return check(False, "closing the window ends the program")
    return check(code == 0, "closing the window ends the program with exit code 0: %d" % code)


def red_share(box):
    """The share of clearly red pixels on the screen inside an accessible's extents, as a user
    sees them there; None when the screen cannot be read."""
    shown = box.get_extents(Atspi.CoordType.SCREEN)
    if shown.width <= 0 or shown.height <= 0:
        return None
    grab = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (shown.width, shown.height, shown.x, shown.y),
                           "-depth", "8", "rgb:-"], capture_output=True, timeout=20).stdout
    pixels = [grab[i:i + 3] for i in range(0, len(grab) - 2, 3)]
    if not pixels:
        return None
    return sum(1 for r, g, b in pixels if r > 150 and g < 100 and b < 100) / len(pixels)


def check_stop_icon(box):
    """The error box shows the stop icon: a picture in it, mostly red where it is drawn, as the
    stop sign is and the information and warning signs are not."""
    icon = find(box, Atspi.Role.IMAGE)
    if not check(icon is not None and has_state(icon, Atspi.StateType.SHOWING), "the error box shows an icon"):
        return
    share = red_share(icon)
    check(share is not None and share > 0.25, "the icon is the stop sign, red: %s of its pixels" % share)
