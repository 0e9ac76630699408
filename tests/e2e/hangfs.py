"""The hung-disk fixture from Python: a hangfs mount whose calls can be made to wait (HungMount),
and the probe that the program's window answers meanwhile (responsive).

    with HungMount(backing, mountpoint) as mount:
        ...                      # the mount mirrors backing
        mount.hang()             # every call on it waits from now on
        result = responsive(session)   # the window answers within 200 ms all the same?
        mount.release()          # the waiting calls go on

hangfs is found through $VIRELDO_HANGFS (the build's tests/hang/hangfs). Its control folder lies
outside the mount: see tests/hang/hangfs.c for the files in it.
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time


class HangfsMissing(RuntimeError):
    pass


def hangfs_program():
    program = os.environ.get("VIRELDO_HANGFS", "")
    if not program or not os.access(program, os.X_OK):
        raise HangfsMissing("no hangfs (the build makes it with Debian's libfuse3-dev): %r" % program)
    return program


def mounted(mountpoint):
    """Whether mountpoint is a mount point now, read from the mount table rather than by a call
    that would wait on the mount."""
    target = os.path.realpath(mountpoint)
    with open("/proc/self/mountinfo", "rb") as table:
        for line in table:
            fields = line.split(b" ")
            if len(fields) > 4 and fields[4].decode("unicode_escape", "replace") == target:
                return True
    return False


class HungMount:
    """hangfs mirroring backing at mountpoint, mounted on entry and gone on exit, whatever the test
    did meanwhile: calls still waiting are let go before the unmount, and a mount the program
    would not leave is detached (umount -l), so that no failed test leaves one behind."""

    def __init__(self, backing, mountpoint, control=None):
        self.backing = backing
        self.mountpoint = mountpoint
        self.own_control = control is None
        self.control = control or tempfile.mkdtemp(prefix="hangfs-control-")
        self.process = None

    def path(self, *names):
        return os.path.join(self.mountpoint, *names)

    def __enter__(self):
        self.mount()
        return self

    def __exit__(self, *exc):
        self.unmount()
        return False

    def mount(self, seconds=10.0):
        ready = os.path.join(self.control, "ready")
        self.process = subprocess.Popen([hangfs_program(), self.backing, self.mountpoint, self.control],
                                        stdin=subprocess.DEVNULL)
        end = time.monotonic() + seconds
        while not os.path.exists(ready):
            if self.process.poll() is not None or time.monotonic() > end:
                self.unmount()
                raise RuntimeError("hangfs did not mount %s" % self.mountpoint)
            time.sleep(0.02)

    def control_file(self, name):
        return os.path.join(self.control, name)

    def hang(self):
        """Every call on the mount waits from now on, until release()."""
        with open(self.control_file("hang"), "w"):
            pass

    def release(self):
        try:
            os.remove(self.control_file("hang"))
        except FileNotFoundError:
            pass

    def delay(self, ms):
        """Each call sleeps ms milliseconds before it is served; 0 or None for none."""
        if ms:
            with open(self.control_file("delay_ms"), "w") as f:
                f.write("%d\n" % ms)
        else:
            try:
                os.remove(self.control_file("delay_ms"))
            except FileNotFoundError:
                pass

    def waiting_calls(self):
        """The calls waiting on the mount now, as hangfs lists them: "<pid> <command> <operation>
        <path>" each."""
        try:
            with open(self.control_file("waiting")) as f:
                return f.read().splitlines()[1:]
        except OSError:
            return []

    def waiting(self):
        """How many calls wait on the mount now, as hangfs counts them."""
        try:
            with open(self.control_file("waiting")) as f:
                return int(f.readline().strip() or 0)
        except (OSError, ValueError):
            return 0

    def held(self, seconds=5.0):
        """Whether some call comes to wait on the mount within seconds: the program's call has
        reached the hung disk, so what the test does next happens while it waits."""
        end = time.monotonic() + seconds
        while self.waiting() == 0:
            if time.monotonic() >= end:
                return False
            time.sleep(0.02)
        return True

    def unmount(self):
        self.release()
        self.delay(0)
        end = time.monotonic() + 1.0
        while self.waiting() and time.monotonic() < end:
            time.sleep(0.02)  # the calls that waited get their answers before the mount goes,
        time.sleep(0.1)  # and a moment for those their callers make next (a path's next step)
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()  # the kernel then fails every call still waiting
                self.process.wait()
        if os.path.isdir(os.path.dirname(self.mountpoint) or ".") and mounted(self.mountpoint):
            subprocess.run(["fusermount3", "-u", "-z", self.mountpoint], stderr=subprocess.DEVNULL)
            if mounted(self.mountpoint):
                subprocess.run(["umount", "-l", self.mountpoint], stderr=subprocess.DEVNULL)
        if self.own_control:
            shutil.rmtree(self.control, ignore_errors=True)


# --- the probe: the window manager's ping, answered by the program's GUI thread ---

class Responsiveness:
    """What responsive() saw: ok when every ping was answered within the bound. worst_ms is the
    slowest answer (None when the window was not found, inf when a ping went unanswered)."""

    def __init__(self, ok, worst_ms, pings, why):
        self.ok, self.worst_ms, self.pings, self.why = ok, worst_ms, pings, why

    def __bool__(self):
        return self.ok

    def __str__(self):
        return self.why


def program_window(screen, pid):
    """The mapped top-level window of process pid that takes the window manager's ping."""
    from Xlib import X
    ping = screen.intern_atom("_NET_WM_PING")
    pid_atom = screen.intern_atom("_NET_WM_PID")
    for window in screen.screen().root.query_tree().children:
        try:
            owner = window.get_full_property(pid_atom, X.AnyPropertyType)
            if owner is None or not owner.value or owner.value[0] != pid:
                continue
            if window.get_attributes().map_state != X.IsViewable:
                continue
            if ping in (window.get_wm_protocols() or []):
                return window
        except Exception:  # a window gone meanwhile
            continue
    return None


def responsive(session, within_ms=200, for_ms=1000, find_seconds=10.0):
    """Whether the program's main window answers the window manager's ping (_NET_WM_PING) within
    within_ms, ping after ping, for for_ms. A ping is a client message the program's GUI thread
    answers by sending it back to the root window: it answers only when that thread runs its event
    loop, so it tells a window that is stuck in a call from one that goes on. session is the
    suite's Session (its process) or a process id. The window is looked for up to find_seconds
    (a program that hangs before it shows one fails)."""
    from Xlib import X, display, protocol
    pid = session if isinstance(session, int) else session.process.pid
    screen = display.Display()
    try:
        root = screen.screen().root
        root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
        end = time.monotonic() + find_seconds
        window = program_window(screen, pid)
        while window is None and time.monotonic() < end:
            time.sleep(0.05)
            window = program_window(screen, pid)
        if window is None:
            return Responsiveness(False, None, 0, "no window of process %d takes the window manager's ping" % pid)
        protocols = screen.intern_atom("WM_PROTOCOLS")
        ping = screen.intern_atom("_NET_WM_PING")
        worst = 0.0
        pings = 0
        stop = time.monotonic() + for_ms / 1000.0
        while True:
            stamp = 0x10000 + pings  # told apart by its time stamp, which the answer carries back
            sent = time.monotonic()
            window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                           data=(32, [ping, stamp, window.id, 0, 0])),
                              event_mask=X.NoEventMask)
            screen.flush()
            pings += 1
            answered = None
            deadline = sent + within_ms / 1000.0
            while answered is None:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                if screen.pending_events() == 0:
                    import select
                    select.select([screen.fileno()], [], [], left)
                    if screen.pending_events() == 0:
                        continue
                event = screen.next_event()
                if (event.type == X.ClientMessage and event.client_type == protocols
                        and event.data[1][0] == ping and event.data[1][1] == stamp):
                    answered = time.monotonic()
            if answered is None:
                return Responsiveness(False, float("inf"), pings,
                                      "ping %d went unanswered for %d ms" % (pings, within_ms))
            worst = max(worst, (answered - sent) * 1000.0)
            if time.monotonic() >= stop:
                return Responsiveness(True, worst, pings, "%d pings answered, the slowest in %.1f ms" % (pings, worst))
            time.sleep(0.05)
    finally:
        screen.close()
