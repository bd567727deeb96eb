"""The program in a real X session, seen and driven as a pupil would.

Every input is an X input event sent with xdotool. Windows are found with
xdotool and measured with xwininfo; what a box says and where a control
stands are read over AT-SPI, as a screen reader reads them.
"""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from expected import in_client  # noqa: E402
from waiting import wait_until  # noqa: E402,F401

MAIN_TITLE = "Ionvale,1st Edition"
BOX_TITLE = "IONVAL~1"
# The menu bar's height at scale 1, in the fonts the tests' sessions have.
MENU_BAR_HEIGHT = 20
# The middle of Ferric in the window, below the menu bar, at scale 1.
FERRIC_IN_WINDOW = (in_client("Ferric")[0], in_client("Ferric")[1] + MENU_BAR_HEIGHT)


def run(*args, check=True, display=None):
    """Runs a command; its output. `display`: an X display other than the
    session's."""
    env = dict(os.environ, DISPLAY=display) if display else None
    return subprocess.run(args, check=check, capture_output=True, text=True, env=env).stdout


def xdotool(*args, display=None):
    return run("xdotool", *[str(a) for a in args], check=False, display=display)


def end(process, timeout=5):
    """Asks a process to end, so that it cleans up after itself (an X
    server removes its socket); kills it where it does not in time."""
    process.terminate()
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def visible_windows(title, display=None):
    """The ids of the visible windows with exactly this title."""
    out = xdotool("search", "--onlyvisible", "--name", "^" + re.escape(title) + "$", display=display)
    return [int(line) for line in out.split()]


def window_rect(window, display=None):
    """The window's client area on the screen: x, y, width, height."""
    info = run("xwininfo", "-id", str(window), display=display)
    values = {}
    for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                       ("w", "Width"), ("h", "Height")):
        values[key] = int(re.search(label + r":\s+(-?\d+)", info).group(1))
    return values["x"], values["y"], values["w"], values["h"]


def pixel(image, x, y):
    """The colour of one pixel of an image file: (red, green, blue), 0 to 255."""
    found = run("convert", image, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "-format",
                "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:")
    return tuple(int(value) for value in found.split())


def shown_rect(before, after):
    """Where the screen changed between two screenshots, leaving out changes
    less than 30 pixels across or high (a title's colour, a button's focus,
    the pointer): (x, y, width, height), or None."""
    # At half size, which is quick and near enough: a pixel or two.
    found = run("convert", before, after, "-compose", "difference", "-composite", "-colorspace", "gray",
                "-threshold", "8%", "-scale", "50%", "-morphology", "Open", "Square:7", "-format", "%@", "info:")
    width, height, x, y = (2 * int(value) for value in re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", found).groups())
    return (x, y, width, height) if width > 30 and height > 30 else None


class Program:
    """The program, started in the current X session."""

    def __init__(self, path, env=None, wrapper=(), start_timeout=10, wayland=False):
        environment = dict(os.environ)
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        environment.pop("QT_QPA_PLATFORM", None)
        # A variable given as None is left out.
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        # What the program says, in a file that is gone once it is closed.
        self.stderr = tempfile.TemporaryFile("w+")
        self.process = subprocess.Popen(list(wrapper) + [path], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr)
        self._app = None
        self.start_timeout = start_timeout
        self.window = None
        if wayland:
            # No X window to wait for: the program is there once it is on
            # the accessibility bus.
            self.application()
            return
        try:
            self.window = wait_until(lambda: visible_windows(MAIN_TITLE), start_timeout, "the main window")[0]
        except AssertionError:
            shown = self.titles()
            self.stop()
            raise AssertionError("no window titled %r came up; the windows shown were %r"
                                 % (MAIN_TITLE, shown)) from None

    # The process.
    def alive(self):
        return self.process.poll() is None

    def resident_kib(self):
        with open("/proc/%d/status" % self.pid()) as status:
            return int(re.search(r"VmRSS:\s+(\d+)", status.read()).group(1))

    def pid(self):
        if self.window is None:
            return self.process.pid
        # Under a wrapper (strace) the program is the wrapper's child.
        out = run("xdotool", "getwindowpid", str(self.window), check=False).strip()
        return int(out) if out else self.process.pid

    def wait(self, timeout):
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.alive():
            self.process.kill()
            self.process.wait()

    def said(self):
        """What the program has said on stderr so far."""
        self.stderr.seek(0)
        return self.stderr.read()

    # Windows.
    def rect(self):
        return window_rect(self.window)

    def boxes(self):
        return visible_windows(BOX_TITLE)

    def dismiss_boxes(self, tries=10):
        """Closes any boxes left open with Escape, one after another."""
        for _ in range(tries):
            if not self.boxes():
                return
            self.focus(self.boxes()[0])
            self.key("Escape")
            time.sleep(0.1)

    def screenshot(self, path):
        run("import", "-window", "root", path)

    # Input.
    def click_at(self, x, y):
        xdotool("mousemove", "--sync", x, y, "click", 1)

    def click(self, control):
        x, y, w, h = self.extents(control)
        self.click_at(x + w // 2, y + h // 2)

    def key(self, *keys):
        xdotool("key", "--delay", 30, *keys)

    def focus(self, window=None):
        xdotool("windowactivate", "--sync", window or self.window)

    # What the program shows, read over accessibility.
    def application(self):
        if self._app is None:
            def find():
                desktop = Atspi.get_desktop(0)
                for i in range(desktop.get_child_count()):
                    app = desktop.get_child_at_index(i)
                    # Under GNOME's platform theme, GTK puts the process on
                    # the bus a second time, with nothing in it.
                    if app is not None and app.get_process_id() == self.pid() and app.get_toolkit_name() == "Qt":
                        return app
                return None
            self._app = wait_until(find, self.start_timeout, "the program on the accessibility bus")
        return self._app

    def find(self, role, name=None, root=None, where=None):
        """The first object with this role (an Atspi.Role: its number, which
        every AT-SPI release keeps, where names change) and name, and for
        which `where` holds if given, depth first; None if there is none, or
        if objects vanished (or were not there yet) while the tree was
        read."""
        def search(node):
            if node is None:
                return None
            if (node.get_role() == role and (name is None or node.get_name() == name)
                    and (where is None or where(node))):
                return node
            for i in range(node.get_child_count()):
                found = search(node.get_child_at_index(i))
                if found is not None:
                    return found
            return None
        try:
            return search(root or self.application())
        except GLib.Error:
            return None

    def extents(self, control):
        if isinstance(control, str):
            control = self.find(Atspi.Role.PUSH_BUTTON, control) or self.find(Atspi.Role.MENU_ITEM, control)
            assert control is not None, "no control named %r" % control
        rect = control.get_extents(Atspi.CoordType.SCREEN)
        return rect.x, rect.y, rect.width, rect.height

    def alerts(self):
        """The message boxes on the accessibility bus, with their texts. For
        a moment a closing box may be listed beside the next one."""
        found = []
        try:
            app = self.application()
            for i in range(app.get_child_count()):
                alert = app.get_child_at_index(i)
                if alert is None or alert.get_role() != Atspi.Role.ALERT or alert.get_name() != BOX_TITLE:
                    continue
                labels = [alert.get_child_at_index(j) for j in range(alert.get_child_count())]
                texts = [label.get_name() for label in labels
                         if label is not None and label.get_role() == Atspi.Role.LABEL and label.get_name()]
                if texts:
                    found.append((alert, texts[0]))
        except GLib.Error:
            pass  # an object vanished while it was read
        return found

    def alert_text(self):
        """The text of the message box open now, or None."""
        alerts = self.alerts()
        return alerts[-1][1] if alerts else None

    def box_text(self, timeout=5):
        """The text of the open message box, once it can be read."""
        return wait_until(self.alert_text, timeout, "a message box's text")

    def next_box(self, previous=None, timeout=5):
        """Waits until exactly one box is open, other than `previous`;
        returns its window and its text."""
        def one_new_box():
            boxes = self.boxes()
            return boxes if len(boxes) == 1 and boxes[0] != previous else None
        try:
            box = wait_until(one_new_box, timeout, "a message box")[0]
        except AssertionError:
            raise AssertionError("expected one new box titled %s; saw %d such boxes (%s), windows shown: %r"
                                 % (BOX_TITLE, len(self.boxes()), "the same as before" if self.boxes() == [previous]
                                    else "new", self.titles())) from None
        return box, self.box_text(timeout)

    def titles(self):
        return [run("xdotool", "getwindowname", str(w), check=False).strip()
                for w in xdotool("search", "--onlyvisible", "--name", ".").split()]

    def answer(self, box, key="Return", timeout=5):
        """Dismisses `box` with `key`; returns the next box and its text."""
        self.key(key)
        return self.next_box(box, timeout)

    def answer_last(self, key="Return", timeout=5):
        """Dismisses the last box with `key` and waits until none is open."""
        self.key(key)
        wait_until(lambda: not self.boxes(), timeout, "the last box to close")

    def hear_boxes(self, count):
        """As a screen reader: waits for each of `count` boxes in turn to say
        something new, hears it and presses its OK over AT-SPI. A closing box
        may still be listed for a moment. Returns what was heard."""
        heard = []
        for _ in range(count):
            last = heard[-1] if heard else None
            alert, text = wait_until(lambda: next((a for a in self.alerts() if a[1] != last), None), 5,
                                     "a new message box on the accessibility bus (heard so far: %r)" % heard)
            heard.append(text)
            ok = wait_until(lambda: self.find(Atspi.Role.PUSH_BUTTON, "OK", root=alert), 5, "the box's OK button")
            press(ok)
        return heard

    def ok_button(self):
        alert = self.find(Atspi.Role.ALERT, BOX_TITLE)
        return self.find(Atspi.Role.PUSH_BUTTON, "OK", root=alert)


def press(accessible):
    """Presses a control through its accessibility action, as a screen
    reader does."""
    # get_action_name is deprecated, but Qt's bridge answers only it, not
    # the localized name.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        names = [Atspi.Action.get_action_name(accessible, i) for i in range(Atspi.Action.get_n_actions(accessible))]
    if "Press" not in names:
        raise AssertionError("%r offers no Press action, only %r" % (accessible.get_name(), names))
    Atspi.Action.do_action(accessible, names.index("Press"))


def states(accessible):
    """Which of focused and focusable an object reports."""
    state_set = accessible.get_state_set()
    return {name for name, state in (("focused", Atspi.StateType.FOCUSED), ("focusable", Atspi.StateType.FOCUSABLE))
            if state_set.contains(state)}


class SessionTest(unittest.TestCase):
    """A test of the program in a desktop session: every program it starts
    is stopped when the test ends, pass or fail."""

    def start(self, path, **options):
        program = Program(path, **options)
        self.addCleanup(program.stop)
        return program


def main(*cases):
    """Runs the tests of each case in the order they are written, which is
    the order a pupil's session takes; returns the exit status."""
    suite = unittest.TestSuite()
    for case in cases:
        suite.addTests(case(name) for name in vars(case) if name.startswith("test"))
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1
