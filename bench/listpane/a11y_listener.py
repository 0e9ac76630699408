#!/usr/bin/python3
"""Stands in for a screen reader while the list benchmark runs: it listens to the events a screen
reader listens to (so that the program's accessibility bridge sends them) and asks the source of
each event for its name and role, as a reader does before it speaks.
    a11y_listener.py <ready file>   (writes the file once it listens; stops on SIGTERM)
"""
import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EVENTS = [
    "focus:",
    "object:children-changed",
    "object:state-changed",
    "object:property-change",
    "object:active-descendant-changed",
    "object:selection-changed",
    "object:visible-data-changed",
    "object:text-changed",
    "object:text-caret-moved",
    "window:",
]

seen = 0


def on_event(event):
    global seen
    seen += 1
    try:
        source = event.source
        if source is not None:
            source.get_name()
            source.get_role()
    except Exception:  # the object may be gone by now, as with a real reader
        pass


def main(ready):
    listener = Atspi.EventListener.new(on_event)
    for name in EVENTS:
        listener.register(name)
    with open(ready, "w") as f:
        f.write("listening\n")
    # A Python handler would wait for the main loop to hand back control, which it never does.
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: Atspi.event_quit() or False)
    Atspi.event_main()
    print("a11y listener: %d events" % seen, file=sys.stderr)


if __name__ == "__main__":
    main(sys.argv[1])
