"""Raspberry Pi OS's desktop: labwc, headless, with its built-in defaults,
and the program on Qt's Wayland platform, at scales 1 and 1.5.

A pupil's keys come through the compositor's virtual keyboard (wtype) and
the mouse through a virtual pointer of the test's own, kept for the whole
test (virtual_pointer.py); the screen is taken with grim; what the window
and the boxes say is read over AT-SPI. Checked: the
window and its size; Tab to Ferric; Ferric's three boxes, the first over
the window; a click beside the box, on the window's content and then on
its title bar, each followed by a key the box must still answer; F10 to
the menu bar; and the window closed.

Usage: labwc.py PROGRAM (in a desktop session of its own)
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop import Atspi, GLib, SessionTest, end, main, shown_rect, states, wait_until
from expected import FERRIC
from virtual_pointer import VirtualPointer

program_path = sys.argv[1]
# The program under the sanitizers starts slowly on a busy two-core
# machine: limits, not expectations.
START = 30
ANSWER = 5
# The client area, in the program's pixels.
CLIENT = (680, 460)
# The headless output's size in its own pixels, which screenshots have at
# every scale.
OUTPUT = (1280, 720)


def ends_with_the_test():
    """In a child about to run a program: have the kernel stop it when the
    test's process ends, even killed, so that neither labwc nor the waiting
    keyboard outlives it."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class Labwc:
    """labwc on a headless output of 1280 x 720, with its built-in
    defaults, as Debian ships it; stopped with the test."""

    def __init__(self, folder, scale):
        self.keyboard = self.pointer = None
        config = os.path.join(folder, "config")  # empty: labwc's own defaults
        os.makedirs(config)
        told = os.path.join(folder, "wayland-display")
        env = dict(os.environ, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.log_path = os.path.join(folder, "labwc.log")
        with open(self.log_path, "w") as log:
            # labwc runs the start-up command with WAYLAND_DISPLAY set; the
            # command tells it.
            self.process = subprocess.Popen(
                ["labwc", "--config-dir", config, "--startup",
                 "sh -c 'echo \"$WAYLAND_DISPLAY\" > \"$0.part\" && mv \"$0.part\" \"$0\"' " + told],
                env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                preexec_fn=ends_with_the_test)
        wait_until(lambda: os.path.exists(told) or self.process.poll() is not None, 20, "labwc to start")
        if not os.path.exists(told):
            raise AssertionError("labwc did not start: " + self.said())
        with open(told) as said:
            self.socket = said.read().strip()
        try:
            self.prepare(scale)
        except BaseException:
            self.stop()
            raise

    def prepare(self, scale):
        self.scale = scale
        if scale != 1:
            self.tool("wlr-randr", "--output", "HEADLESS-1", "--scale", str(scale))
        # A keyboard and a mouse that stay, as a pupil's do. wtype adds a
        # keyboard for each call and removes it after: the seat would lose
        # its keyboard between calls, and a key pressed as it comes back can
        # reach a program before it has the keyboard to receive it. One
        # wtype that only waits keeps one keyboard there throughout.
        self.keyboard = subprocess.Popen(["wtype", "-s", "3600000"], env=dict(os.environ, WAYLAND_DISPLAY=self.socket),
                                         preexec_fn=ends_with_the_test)
        self.pointer = VirtualPointer(self.socket)

    def said(self):
        with open(self.log_path) as log:
            return log.read()

    def tool(self, *args):
        return subprocess.run(args, env=dict(os.environ, WAYLAND_DISPLAY=self.socket), check=True,
                              capture_output=True, text=True).stdout

    def screenshot(self, path):
        """The output as it is shown, in its own pixels (1.5 to a program's
        pixel at scale 1.5)."""
        self.tool("grim", path)
        return path

    def key(self, *keys):
        """Presses keys in turn; "alt+F4" holds Alt for F4."""
        args = ["wtype", "-d", "30"]
        for key in keys:
            *modifiers, name = key.split("+")
            for modifier in modifiers:
                args += ["-M", modifier]
            args += ["-k", name]
            for modifier in modifiers:
                args += ["-m", modifier]
        self.tool(*args)

    def click_at(self, x, y, screen):
        """A left click at x, y of a screenshot `screen` (its width and
        height) in size."""
        self.pointer.move_to(x, y, *screen)
        time.sleep(0.2)
        self.pointer.click()

    def stop(self):
        if self.pointer:
            try:
                self.pointer.close()
            except (OSError, RuntimeError):
                pass  # labwc has gone already
        if self.keyboard:
            end(self.keyboard)
        end(self.process, timeout=10)


def focused_button(program):
    """The caption of the button that has the keyboard, or None."""
    button = program.find(Atspi.Role.PUSH_BUTTON, where=lambda node: "focused" in states(node))
    return button.get_name() if button is not None else None


def box_active(program):
    """Whether the box open now is the active window."""
    alerts = program.alerts()
    try:
        return bool(alerts) and alerts[-1][0].get_state_set().contains(Atspi.StateType.ACTIVE)
    except GLib.Error:
        return False


class LabwcTest(SessionTest):
    def session(self, scale):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        labwc = Labwc(folder, scale)
        self.addCleanup(labwc.stop)
        desktop = labwc.screenshot(os.path.join(folder, "desktop.png"))
        # As on Raspberry Pi OS: a Wayland session, with nothing of X11 for
        # the program to fall back on.
        env = {"WAYLAND_DISPLAY": labwc.socket, "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "labwc:wlroots",
               "DISPLAY": None}
        program = self.start(program_path, env=env, wayland=True, start_timeout=START)
        seen = []

        def window_settled():
            seen.append(shown_rect(desktop, labwc.screenshot(os.path.join(folder, "window.png"))))
            return seen[-1] if len(seen) > 1 and seen[-1] == seen[-2] else None
        window = wait_until(window_settled, START, "the window to be drawn")
        return folder, labwc, program, window

    def check_session(self, scale):
        folder, labwc, program, (wx, wy, ww, wh) = self.session(scale)

        # The window: the client area, a frame and a title bar around it,
        # in the output's pixels: the program's own at the output's scale.
        self.assertTrue(CLIENT[0] * scale <= ww <= (CLIENT[0] + 12) * scale,
                        "the window is %d pixels wide at scale %s" % (ww, scale))
        self.assertTrue((CLIENT[1] + 20) * scale <= wh <= (CLIENT[1] + 90) * scale,
                        "the window is %d pixels high at scale %s" % (wh, scale))
        frame = wait_until(lambda: program.find(Atspi.Role.FRAME, "Ionvale,1st Edition"), START, "the window's frame")
        self.assertIsNotNone(frame)

        # Tab from the picture: Hydrogen first, Ferric 27th.
        labwc.key("Tab")
        wait_until(lambda: focused_button(program) == "Hydrogen ", ANSWER, "Tab to reach Hydrogen")
        labwc.key(*["Tab"] * 26)
        wait_until(lambda: focused_button(program) == "Ferric", ANSWER, "26 more Tabs to reach Ferric")

        # Ferric's first box, over the window.
        before = labwc.screenshot(os.path.join(folder, "before-box.png"))
        labwc.key("space")
        wait_until(lambda: program.alert_text() == FERRIC[0], ANSWER,
                   "Ferric's first box")
        time.sleep(0.5)
        box = shown_rect(before, labwc.screenshot(os.path.join(folder, "box.png")))
        self.assertIsNotNone(box, "no box was drawn on the screen")
        bx, by, bw, bh = box
        centre = (bx + bw // 2, by + bh // 2)
        self.assertTrue(wx <= centre[0] < wx + ww and wy <= centre[1] < wy + wh,
                        "the box's centre %r lies outside the window %r" % (centre, (wx, wy, ww, wh)))

        # A click beside the box, on the window's content (the client
        # area's bottom left, where there is no button), and Return; then on
        # the window's title bar, and Escape. The box answers each.
        title_bar = (wx + ww // 4, wy + round(8 * scale))
        content = (wx + round(12 * scale), wy + wh - round(12 * scale))
        for where, point, key, expected in (("content", content, "Return", FERRIC[1]),
                                            ("title bar", title_bar, "Escape", FERRIC[2])):
            labwc.click_at(*point, OUTPUT)
            # A pupil's key comes a moment after the click. Under load the
            # program may take longer to have the box active again, which is
            # waited for, so that the key does not race it.
            time.sleep(0.5)
            try:
                wait_until(lambda: box_active(program), ANSWER, "the box to be active")
            except AssertionError:
                raise AssertionError("at scale %s, after a click on the window's %s, the box did not become "
                                     "active again" % (scale, where)) from None
            labwc.key(key)
            try:
                wait_until(lambda: program.alert_text() == expected, ANSWER, "the next box")
            except AssertionError:
                raise AssertionError("at scale %s, after a click on the window's %s, %s did not reach the box "
                                     "(a box says %r)" % (scale, where, key, program.alert_text())) from None
        labwc.key("Return")
        wait_until(lambda: not program.alerts(), ANSWER, "Ferric's last box to close")

        # F10 reaches the menu bar: Left goes round to More, Return runs it.
        labwc.key("F10", "Left", "Return")
        wait_until(lambda: (program.alert_text() or "").strip().startswith("Wait for 'Ionvale,2nd editon'"),
                   ANSWER, "More's box, by F10")
        labwc.key("Escape")
        wait_until(lambda: not program.alerts(), ANSWER, "More's box to close")

        # Closed with labwc's own key for it, the program ends.
        labwc.key("alt+F4")
        self.assertEqual(program.wait(10), 0, "the program did not end cleanly")
        warnings = [line for line in program.said().splitlines() if line.strip()]
        self.assertEqual(warnings, [], "the program said on stderr")

    def test_scale_1(self):
        """labwc at scale 1"""
        self.check_session(1)

    def test_scale_1_5(self):
        """labwc at scale 1.5"""
        self.check_session(1.5)


if __name__ == "__main__":
    sys.exit(main(LabwcTest))
