"""What Orca says of the editor's choices and numeric field, with a character
open, as a keyboard user goes through the "Settings" page.

Run by screen_reader_view.sh with the character of make_character. Starts Orca
on the same buses without a speech server, so that it neither speaks nor waits
for an audio device, with its debug log written line by line: every utterance
is a "SPEECH OUTPUT" line there. Prints what Orca said at each step; exits 1
when a choice's item, the whole name, the field's row and range or its new
value after a step by the keys or by the spin button were not said, 77 where
Orca is not installed or another Orca of this user runs.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from editor_bus import editor_on_the_bus, first  # noqa: E402

ORCA = "/usr/bin/orca"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{")
DOWN, UP, TAB, SPACE = 0xFF54, 0xFF52, 0xFF09, 0x20

# Orca as its own program runs it, with its debug log line-buffered and no
# speech server: what it would say is still logged.
LAUNCHER = """
import builtins, runpy, sys
log = sys.argv[-1]
real_open = builtins.open
def open_lines(name, mode="r", *args, **kwargs):
    if name == log and "w" in mode:
        return real_open(name, mode, buffering=1)
    return real_open(name, mode, *args, **kwargs)
builtins.open = open_lines
import orca.settings
orca.settings.speechServerFactory = None
orca.settings.speechFactoryModules = []
sys.argv = [sys.argv[0]] + sys.argv[1:]
runpy.run_path(%r, run_name="__main__")
""" % ORCA


class Orca:
    def __init__(self, scratch):
        self.log_path = os.path.join(scratch, "orca.log")
        prefs = os.path.join(scratch, "prefs")
        os.mkdir(prefs)
        env = dict(os.environ, HOME=scratch, XDG_CONFIG_HOME=scratch, XDG_CACHE_HOME=scratch,
                   XDG_DATA_HOME=scratch, GSETTINGS_BACKEND="memory")
        self.process = subprocess.Popen(
            [sys.executable, "-c", LAUNCHER, "-u", prefs, "--debug-file", self.log_path],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.read = 0

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def ready(self, seconds=30):
        deadline = time.time() + seconds
        while time.time() < deadline and self.process.poll() is None:
            if "Starting ATSPI registry" in self.log():
                time.sleep(1)
                self.read = len(self.log())
                return True
            time.sleep(0.1)
        return False

    def said(self, quiet=0.5, seconds=4):
        """The utterances since the last call, once Orca has gone quiet."""
        deadline = time.time() + seconds
        last, since = len(self.log()), time.time()
        while time.time() < deadline:
            time.sleep(0.1)
            now = len(self.log())
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet and "SPEECH OUTPUT" in self.log()[self.read:]:
                break
        text = self.log()[self.read:]
        self.read += len(text)
        return SPOKEN.findall(text)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(5)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def main():
    if not os.access(ORCA, os.X_OK):
        print("skipped: needs Debian's orca")
        return 77
    app = editor_on_the_bus()
    if not app:
        print("the editor did not appear on the AT-SPI bus within 15 s")
        return 1
    name = first(app, "text", "Name")
    deadline = time.time() + 10
    while time.time() < deadline and Atspi.Text.get_character_count(name) == 0:
        time.sleep(0.1)
    scratch = tempfile.mkdtemp()
    orca = Orca(scratch)
    try:
        if not orca.ready():
            print("skipped: Orca did not start (another Orca of this user may be running)")
            return 77
        return hear(app, orca)
    finally:
        orca.stop()
        shutil.rmtree(scratch, ignore_errors=True)


def click_step(app, half):
    """A click on the attribute field's spin button: its upper left half steps up."""
    button = first(first(app, "spin button", "Value"), "push button", "Step")
    place = Atspi.Component.get_extents(button, Atspi.CoordType.SCREEN)
    x, y = (1, 1) if half == "up" else (3, 3)
    Atspi.generate_mouse_event(place.x + place.width * x // 4, place.y + place.height * y // 4,
                               "b1c")


def said(word, utterances):
    return any(re.search(r"(?<!\w)%s(?!\w)" % re.escape(word), u) for u in utterances)


def hear(app, orca):
    tab = first(app, "page tab", "Settings")
    Atspi.Action.do_action(tab, 0)
    frame = app.get_child_at_index(0)
    place = Atspi.Component.get_extents(frame, Atspi.CoordType.SCREEN)
    # Without a window manager a click activates the window; focus is on "Close".
    steps = [("click", lambda: Atspi.generate_mouse_event(place.x + 300, place.y + 240, "b1c"),
              [])]
    keys = [("Tab", TAB, []), ("Tab", TAB, ["Class", "Amazon"]), ("Down", DOWN, ["Sorceress"]),
            ("Tab", TAB, ["Difficult", "Normal"]), ("Down", DOWN, ["Nightmare"]),
            ("Tab", TAB, []), ("Tab", TAB, ["Kestrel selected"]), ("Tab", TAB, []),
            ("Tab", TAB, ["Attributes", "Level"]), ("Down", DOWN, ["Experience"]),
            ("Down", DOWN, ["Strength"]), ("space", SPACE, []),
            ("Tab", TAB, ["Value 30 spin button", "selected", "Strength, 0 to 999999999"]), ("Up", UP, ["31"]),
            ("Down", DOWN, ["30"]), ("up", "up", ["31"]), ("down", "down", ["30"]),
            ("Tab", TAB, []), ("Tab", TAB, ["Profi", "No"]), ("Down", DOWN, ["Yes"])]
    for label, sym, wanted in keys:
        if sym in ("up", "down"):
            steps.append((f"{sym} arrow", lambda half=sym: click_step(app, half), wanted))
            continue
        steps.append((label, lambda sym=sym: Atspi.generate_keyboard_event(
            sym, None, Atspi.KeySynthType.SYM), wanted))
    faults = []
    for label, act, wanted in steps:
        act()
        heard = orca.said()
        print(f"{label:6} {' | '.join(heard)}")
        for word in wanted:
            if not said(word, heard):
                faults.append(f"after {label}, Orca did not say \"{word}\"")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


sys.exit(main())
