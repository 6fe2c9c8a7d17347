#!/usr/bin/python3
"""A screen reader's client on the real program: reads the accessible tree through AT-SPI,
follows the focus events while real key presses walk the buttons and tiles, presses buttons
through their accessible action, and reads the failure box.

Usage: accessibility_client.py PROGRAM GAME_FOLDER  (DISPLAY and the session bus set up)."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

BUTTONS_IN_TAB_ORDER = ["Ende", "Neues Spiel", "Speichern", "Laden", "Neue Buchstaben"]
OPEN_FAILURE = "Datei Lettrino.dat kann nicht geöffnet werden."
# Roles are compared by AT-SPI's value: their names change between versions (2.56 calls a push
# button "button"), their values do not.
BUTTON = pyatspi.ROLE_PUSH_BUTTON

failures = []
focus_events = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def pump(seconds):
    """Runs the main loop for a while, so that events arrive."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        value = condition()
        if value:
            return value
    return condition()


def on_focus(event):
    if event.detail1 == 1:
        try:
            focus_events.append((event.source.getRole(), event.source.name))
        except GLib.Error:
            focus_events.append((None, ""))


def shown(pairs):
    """Pairs of a role and a name, each role by its name, for a check's message."""
    return [(str(pyatspi.Role(role)) if role is not None else "gone", name) for role, name in pairs]


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def find_application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass
    return None


def children(accessible):
    # A child that goes while the list is read (a box as it closes) comes back as None.
    found = (accessible.getChildAtIndex(i) for i in range(accessible.childCount))
    return [child for child in found if child is not None]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def has(accessible, state):
    return accessible.getState().contains(state)


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not check("press" in [n.lower() for n in names], f"{accessible.name!r} offers its press action ({names})"):
        return
    action.doAction([n.lower() for n in names].index("press"))


def window_of(app):
    windows = [c for c in children(app) if c.name == "Lettrino" and c.getRole() != pyatspi.ROLE_ALERT]
    return windows[0] if windows else None


def push_buttons(frame):
    return [a for a in descendants(frame) if a.getRole() == BUTTON]


def tiles(frame):
    return [b for b in push_buttons(frame) if b.name not in BUTTONS_IN_TAB_ORDER]


def focused_names(frame):
    return [b.name for b in push_buttons(frame) if has(b, pyatspi.STATE_FOCUSED)]


def expect_focus(frame, keys, name, what):
    """Presses the keys and expects one focus event, for the push button of that name."""
    focus_events.clear()
    key(keys)
    arrived = wait_for(lambda: focus_events, 5.0)
    pump(0.1)
    ok = check(arrived and focus_events[-1] == (BUTTON, name) and len(focus_events) == 1,
               f"{what}: focus event for {name!r} (got {shown(focus_events)})")
    return check(focused_names(frame) == [name], f"{what}: {name!r} alone is focused (got {focused_names(frame)})") and ok


def main():
    program, folder = sys.argv[1], sys.argv[2]
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    process = subprocess.Popen([program], cwd=folder)
    try:
        app = wait_for(lambda: find_application(process.pid), 30.0)
        if not check(app is not None, "the program is on the accessibility bus"):
            return
        app.set_cache_mask(Atspi.Cache.NONE)
        check(app.name == "Lettrino", f"the program is named by its title ({app.name!r})")
        frame = wait_for(lambda: window_of(app))
        if not check(frame is not None, "the program shows its window 'Lettrino'"):
            return
        check(frame.getRole() == pyatspi.ROLE_FRAME, f"the window is a frame ({frame.getRoleName()})")
        wait_for(lambda: focused_names(frame) == ["Ende"], 5.0)

        # The tree: five push buttons named by their captions; the pictures say nothing.
        everything = [(a.getRole(), a.name) for a in descendants(frame)]
        check(sorted(everything) == sorted((BUTTON, n) for n in BUTTONS_IN_TAB_ORDER),
              f"the window holds the five buttons and nothing else ({shown(everything)})")
        for button in push_buttons(frame):
            check(has(button, pyatspi.STATE_FOCUSABLE) and has(button, pyatspi.STATE_SHOWING),
                  f"{button.name!r} is focusable and showing")
        check(focused_names(frame) == ["Ende"], f"'Ende' alone is focused at start ({focused_names(frame)})")
        # The window taking the keyboard is heard as its focused button, not as the window.
        pump(0.5)
        check(focus_events[-1:] == [(BUTTON, "Ende")], f"the last focus event at start is 'Ende' ({shown(focus_events)})")

        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Lettrino$"],
                                capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        pump(0.3)

        # A full walk forwards with Tab and back with Shift+Tab; the arrow keys step likewise.
        walk = BUTTONS_IN_TAB_ORDER[1:] + BUTTONS_IN_TAB_ORDER[:1]
        for name in walk:
            expect_focus(frame, "Tab", name, "Tab")
        for name in list(reversed(BUTTONS_IN_TAB_ORDER))[:-1] + ["Ende"]:
            expect_focus(frame, "shift+Tab", name, "Shift+Tab")
        expect_focus(frame, "Right", "Neues Spiel", "Right")
        expect_focus(frame, "Down", "Speichern", "Down")
        expect_focus(frame, "Up", "Neues Spiel", "Up")
        expect_focus(frame, "Left", "Ende", "Left")

        # A left press on a button focuses it, and its click deals a row.
        focus_events.clear()
        subprocess.run(["xdotool", "mousemove", "--window", window, "248", "372", "click", "1"], check=True)
        wait_for(lambda: focus_events, 5.0)
        check(focus_events == [(BUTTON, "Neue Buchstaben")],
              f"a left press on 'Neue Buchstaben' sends its focus event ({shown(focus_events)})")
        check(wait_for(lambda: len(tiles(frame)) == 20), f"its click deals twenty tiles ({len(tiles(frame))})")

        # "Neues Spiel" pressed through its accessible action: a fresh row of twenty tiles.
        start = [b for b in push_buttons(frame) if b.name == "Neues Spiel"][0]
        before = {(t.name, t.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x) for t in tiles(frame)}
        focus_events.clear()
        press(start)
        dealt = wait_for(lambda: (len(tiles(frame)) == 20
                                  and {(t.name, t.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x)
                                       for t in tiles(frame)} != before) and tiles(frame))
        check(bool(dealt), "the press action of 'Neues Spiel' deals a new row of twenty tiles")
        row = sorted(tiles(frame), key=lambda t: t.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x)
        check(len(row) == 20 and all(len(t.name) == 1 and t.name.isupper() for t in row),
              f"each tile is a push button named by its letter ({[t.name for t in row]})")
        check(all(has(t, pyatspi.STATE_FOCUSABLE) for t in row), "every tile is focusable")
        check(focus_events == [] and focused_names(frame) == ["Neue Buchstaben"],
              f"the press action leaves the focus where it was ({shown(focus_events)}, {focused_names(frame)})")

        # Tab walks on over the tiles in the order they were dealt, and wraps round to "Ende".
        for tile in row:
            expect_focus(frame, "Tab", tile.name, f"Tab to the tile at {tile.queryComponent().getExtents(pyatspi.WINDOW_COORDS).x}")
        expect_focus(frame, "Tab", "Ende", "Tab from the last tile")

        # "Laden" without a save file: the failure box is an alert that says why.
        load = [b for b in push_buttons(frame) if b.name == "Laden"][0]
        press(load)

        def alert():
            for child in children(app):
                if child.getRole() == pyatspi.ROLE_ALERT:
                    return child
            return None

        box = wait_for(alert)
        if check(box is not None, f"the failure box is an alert ({[(c.getRoleName(), c.name) for c in children(app)]})"):
            texts = [box.name, box.description] + [a.name for a in descendants(box)]
            check(OPEN_FAILURE in texts, f"the alert reads {OPEN_FAILURE!r} ({texts})")
            focus_events.clear()
            key("Return")
            check(wait_for(lambda: alert() is None, 5.0), "Enter dismisses the failure box")
            wait_for(lambda: focus_events[-1:] == [(BUTTON, "Ende")], 3.0)
            check(focus_events[-1:] == [(BUTTON, "Ende")],
                  f"back in the window, 'Ende' is announced again ({shown(focus_events)})")
        check(process.poll() is None, "the program runs on after the failure")

        # "Ende" pressed through its action ends the program.
        end = [b for b in push_buttons(frame) if b.name == "Ende"][0]
        press(end)
        try:
            code = process.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"the press action of 'Ende' ends the program with 0 ({code})")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


if __name__ == "__main__":
    main()
    print(f"{len(failures)} failed" if failures else "all checks passed")
    sys.exit(1 if failures else 0)
