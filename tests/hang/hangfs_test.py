#!/usr/bin/python3
"""The hung-disk fixture itself, as the cases lean on it: a hung mount holds every kind of call
until released, a delay slows each call, a caller killed while it waits is let go at once, and
the mount goes cleanly even while a call waits.
    hangfs_test.py   (VIRELDO_HANGFS names hangfs; skips with 77 without it, fails where CI=true)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from hangfs import HangfsMissing, HungMount, hangfs_program, mounted  # noqa: E402

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def timed(call):
    """Runs call on a thread of its own: (thread, a list that gets [seconds, result or error])."""
    outcome = []

    def run():
        started = time.monotonic()
        try:
            result = call()
        except OSError as error:
            result = error
        outcome.extend([time.monotonic() - started, result])
    thread = threading.Thread(target=run, daemon=True)
    thread.start()
    return thread, outcome


def write_new(m):
    with open(m.path("new.txt"), "w") as f:
        return f.write("written")


def opened(m, name, flags):
    return os.open(m.path(*name.split("/")), flags)


# Each kind of call the program makes, held while the mount hangs: (what, made before the hang,
# the call). Calls through a path wait at the path's first step; those on a file or folder opened
# beforehand wait in their own operation.
CALLS = [
    ("stat", lambda m: None, lambda m, _: os.stat(m.path("folder", "file.txt")).st_size),
    ("listing a folder", lambda m: None, lambda m, _: sorted(os.listdir(m.path("folder")))),
    ("writing a new file", lambda m: None, lambda m, _: write_new(m)),
    ("reading a link", lambda m: None, lambda m, _: os.readlink(m.path("link"))),
    ("statfs", lambda m: None, lambda m, _: os.statvfs(m.path()).f_bsize > 0),
    ("reading an open file", lambda m: opened(m, "folder/file.txt", os.O_RDONLY),
     lambda m, fd: os.pread(fd, 100, 0)),
    ("writing an open file", lambda m: opened(m, "folder/file.txt", os.O_WRONLY),
     lambda m, fd: os.pwrite(fd, b"c", 0)),
    ("listing an open folder", lambda m: opened(m, "folder", os.O_RDONLY | os.O_DIRECTORY),
     lambda m, fd: sorted(os.listdir(fd))),
    ("stat of an open file", lambda m: opened(m, "folder/file.txt", os.O_RDONLY),
     lambda m, fd: os.fstat(fd).st_size),
]


def lay_out(backing):
    os.makedirs(os.path.join(backing, "folder"))
    with open(os.path.join(backing, "folder", "file.txt"), "w") as f:
        f.write("content")
    os.symlink("folder/file.txt", os.path.join(backing, "link"))


def check_holds_each_call(m):
    for what, before, call in CALLS:
        state = before(m)
        m.hang()
        thread, outcome = timed(lambda: call(m, state))
        held = m.held(2.0)
        time.sleep(0.2)
        check(held and not outcome, "%s waits while the mount hangs: %s" % (what, m.waiting_calls()))
        m.release()
        thread.join(5)
        check(len(outcome) == 2 and not isinstance(outcome[1], OSError),
              "%s goes on once released: %s" % (what, outcome[1:]))
        if isinstance(state, int):
            os.close(state)
    check(m.waiting() == 0, "nothing waits once released: %d" % m.waiting())


def check_delay(m):
    m.delay(150)
    thread, outcome = timed(lambda: os.stat(m.path("folder", "file.txt")))
    thread.join(5)
    m.delay(0)
    check(outcome and outcome[0] >= 0.15, "a delay of 150 ms slows a stat: %.3f s" % (outcome[0] if outcome else -1))


def check_killed_caller(m):
    m.hang()
    caller = subprocess.Popen(["stat", m.path("folder", "file.txt")], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(m.held(2.0), "a process's stat waits on the hung mount")
    started = time.monotonic()
    caller.kill()
    try:
        caller.wait(2)
        check(time.monotonic() - started < 0.5, "the process, killed, ends at once: %.3f s" % (time.monotonic() - started))
    except subprocess.TimeoutExpired:
        check(False, "the process, killed while its call waits, ends within 2 s")
        m.release()
        caller.wait()
    time.sleep(0.1)
    check(m.waiting() == 0, "its call waits no longer: %s" % m.waiting_calls())
    m.release()


def check_unmount_while_hung(backing, mountpoint):
    m = HungMount(backing, mountpoint).__enter__()
    m.hang()
    thread, outcome = timed(lambda: os.stat(m.path("folder", "file.txt")))
    check(m.held(2.0), "a stat waits on the hung mount before it goes")
    started = time.monotonic()
    m.unmount()
    thread.join(5)
    check(outcome and not mounted(mountpoint) and m.process.poll() is not None,
          "the mount goes while a call waits, in %.2f s, and the call returns: %s"
          % (time.monotonic() - started, outcome[1:]))


def main():
    try:
        hangfs_program()
    except HangfsMissing as missing:
        if os.environ.get("CI") == "true":
            check(False, str(missing))
            return
        print("skip  %s" % missing, flush=True)
        sys.exit(77)
    root = tempfile.mkdtemp(prefix="vireldo-hangfs-test-")
    backing, mountpoint = os.path.join(root, "backing"), os.path.join(root, "mnt")
    os.makedirs(mountpoint)
    lay_out(backing)
    try:
        with HungMount(backing, mountpoint) as m:
            check(sorted(os.listdir(mountpoint)) == ["folder", "link"], "the mount shows its backing folder")
            check_holds_each_call(m)
            check_delay(m)
            check_killed_caller(m)
        check(not mounted(mountpoint), "the mount is gone after it")
        check_unmount_while_hung(backing, mountpoint)
    finally:
        if not mounted(mountpoint):
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)
