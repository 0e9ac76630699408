"""What the hung-disk cases (hang_suite.py) are made of: a case of the table, the homes with a
mount in them, and one case run against a fresh program.

A case runs so: the HOME and the mount's backing folder are laid out, the mount comes up, the
program starts (with the mount hung already for a start-up case), the user prepares while the
mount answers, then the mount hangs and the user acts. While it hangs, the window must answer the
window manager's ping within 200 ms (hangfs.responsive), and the action's call must have reached
the mount (else the case shows nothing). A closing case then closes the window: the process must
end with exit code 0 within 2 s. The mount is released, and the case checks what shows once the
answers come.

While the mount hangs, a case's steps give input only (pointer and keys through the X server) and
read nothing through AT-SPI: a program that froze would hold every such call. They find what to
click beforehand, in prepare.
"""
import os
import shutil
import subprocess
import tempfile
import time

from atspi_driver import *  # noqa: F401,F403
import atspi_driver
from hangfs import HungMount, responsive
from steps_general import send_delete_window

# How soon the window must answer while the mount holds a call. A sanitizer build runs several
# times slower and may allow more (scripts/test-sanitizers sets VIRELDO_HANG_ANSWER_MS): a GUI
# thread stuck in the mount answers no bound at all, as the mount holds its call past the probe.
ANSWER_MS = int(os.environ.get("VIRELDO_HANG_ANSWER_MS", "200"))
CLOSE_SECONDS = 2.0


class Case:
    """One row of the table.
      id        the row's name
      home      lays out the HOME and the mount's backing folder: home(home, backing) -> the mount
                point, a folder in home; its docstring says what sits on the mount
      prepare   what the user does while the mount still answers: prepare(s) -> False to stop
      action    what the user does once it hangs: action(s), input only
      while_hung  what shows while it hangs, read once the window answered: while_hung(s) -> bool
      released  what shows once the mount answers again: released(s) -> bool; None for none
      closes    the user closes the window while the mount hangs; the process ends with exit
                code 0 within 2 s
      after_end what the mount holds once it answers after the program ended (a closing case):
                after_end(s) -> bool; None for no look
      hung_at_start  the mount hangs before the program starts (prepare and action run after
                the window answered, still hung)
      today     None for a case that passes; "fails: <why>" for one the program fails today, which
                the suite then expects to fail and reports as a failure once it passes (so that it
                is marked passing, and stays so)
    """

    def __init__(self, id, home, action=None, prepare=None, while_hung=None, released=None, closes=False,
                 hung_at_start=False, today=None, after_end=None):
        self.id, self.home, self.action, self.prepare = id, home, action, prepare
        self.after_end = after_end
        self.while_hung = while_hung
        self.released, self.closes, self.hung_at_start, self.today = released, closes, hung_at_start, today


def write_files(root, names):
    """names: file paths relative to root ("a/b.txt"); a name ending in "/" is a folder."""
    for name in names:
        path = os.path.join(root, name)
        if name.endswith("/"):
            os.makedirs(path, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(name)


def mount_at(where, names):
    """A home whose folder `where` is the mount, holding names (see write_files)."""
    def home(home, backing):
        write_files(backing, names)
        mountpoint = os.path.join(home, where)
        os.makedirs(mountpoint, exist_ok=True)
        return mountpoint
    home.__doc__ = "~/%s is the mount, holding %s" % (where, ", ".join(names))
    return home


class CaseRun:
    """The case's program, its Session once it answers, and its mount."""

    def __init__(self, program, case, home, mount, process):
        self.program, self.case, self.home, self.mount, self.process = program, case, home, mount, process
        self.session = None


def start_session(program, home, process):
    app = wait_for(lambda: application(process.pid) or process.poll() is not None)
    if process.poll() is not None:
        check(False, "the program runs: it ended with exit code %d before it registered" % process.returncode)
        return None
    if not check(app is not None, "the program registers with the accessibility bus"):
        return None
    s = Session(app, home, program)
    s.process = process
    s.mount = None
    return s


def check_answers(target, what, find_seconds=10.0):
    result = responsive(target, within_ms=ANSWER_MS, find_seconds=find_seconds)
    return check(result, "the window answers within %d ms while %s: %s" % (ANSWER_MS, what, result))


def check_closes(process):
    if not check(send_delete_window("Vireldo"), "the window takes the window manager's close while the mount hangs"):
        return False
    started = time.monotonic()
    try:
        code = process.wait(CLOSE_SECONDS)
    except subprocess.TimeoutExpired:
        return check(False, "closing the window while the mount hangs ends the program within %.0f s" % CLOSE_SECONDS)
    return check(code == 0, "closing the window while the mount hangs ends the program in %.2f s with exit code 0: %d"
                 % (time.monotonic() - started, code))


def run_steps(program, case, home, mount):
    process = subprocess.Popen(program_command(program), env=program_environment(home))
    s = None
    try:
        if case.hung_at_start:
            # Nothing of the program can be read until it answers: the ping only. A window comes
            # within a second or two when nothing holds it back.
            if not check(mount.held(), "the start-up's call reaches the hung mount"):
                return
            if not check_answers(process.pid, "the mount hangs from the start", find_seconds=5.0):
                return
            if case.while_hung is not None:
                s = start_session(program, home, process)
                if s is None or not check(case.while_hung(s), "while the mount hangs, the window shows what it has"):
                    return
            mount.release()
        if s is None:
            s = start_session(program, home, process)
        if s is None:
            return
        s.mount = mount
        if case.prepare is not None and case.prepare(s) is False:
            return
        if case.action is not None:
            mount.hang()
            case.action(s)
            if not check(mount.held(), "the action's call reaches the hung mount"):
                return
            if not check_answers(s, "the mount holds the action's call"):
                return
            if case.while_hung is not None and not check(case.while_hung(s), "while the mount hangs, the window shows what it has"):
                return
        if case.closes:
            check_closes(process)
        mount.release()
        if case.released is not None and process.poll() is None:
            check(case.released(s), "once the mount answers, the window shows what it held back")
        if case.after_end is not None and process.poll() is not None:
            check(case.after_end(s), "once the mount answers, the ended program's work has left what it should")
    finally:
        mount.release()
        stop_program(process)


def run_case(program, case):
    """Runs one case. A case marked failing today that fails leaves no failure behind; one that
    passes leaves one."""
    print("----  %s: %s%s" % (case.id, case.home.__doc__ or "",
                              " (expected to fail today: %s)" % case.today[len("fails: "):] if case.today else ""),
          flush=True)
    before = len(atspi_driver.failures)
    home = tempfile.mkdtemp(prefix="vireldo-hang-")
    backing = tempfile.mkdtemp(prefix="vireldo-hang-backing-")
    try:
        mountpoint = case.home(home, backing)
        with HungMount(backing, mountpoint) as mount:
            if case.hung_at_start:
                mount.hang()
            run_steps(program, case, home, mount)
            # Released calls leave the door within its next look at the control file.
            wait_for(lambda: mount.waiting() == 0, 1.0)
            still = mount.waiting()
            check(still == 0, "nothing waits on the mount after the case: %d calls %s" % (still, mount.waiting_calls()))
    finally:
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(backing, ignore_errors=True)
    failed = len(atspi_driver.failures) > before
    if case.today:
        if failed:
            del atspi_driver.failures[before:]
            print("xfail %s fails as expected today" % case.id, flush=True)
        else:
            check(False, "%s passes now: mark it passing (today=None)" % case.id)
