"""On GNOME's Wayland session, as Debian's default desktop runs it: GNOME's
compositor, mutter, nested in the session's X display, with Xwayland. The
first box opens over its window, and after two clicks on the window while
the box is open, Return still answers the box. Input is real pointer
clicks and keys on the outer X display, which mutter passes on; where the
window and the box are is measured on the screen.

Usage: gnome_wayland.py PROGRAM (in a desktop session of its own)
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop import SessionTest, end, main, run, shown_rect, wait_until, window_rect, xdotool
from expected import FERRIC

program_path = sys.argv[1]
SCREEN = (1024, 768)


class NestedMutter:
    """mutter as a Wayland compositor in a window of the session's X
    display, with Xwayland for X programs."""

    def __init__(self):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.socket = "ionvale-mutter-%d" % os.getpid()
        told = os.path.join(runtime, "mutter-display")
        env = dict(os.environ, MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % SCREEN)
        self.log = open(os.path.join(runtime, "mutter.log"), "w")
        # mutter starts the command with its own DISPLAY and XAUTHORITY
        # (Xwayland's) and WAYLAND_DISPLAY; the command tells the first two,
        # then waits.
        self.process = subprocess.Popen(
            ["mutter", "--nested", "--wayland", "--wayland-display=" + self.socket, "--",
             "/bin/sh", "-c", 'echo "$DISPLAY $XAUTHORITY" > "$0.part" && mv "$0.part" "$0" && exec sleep 600',
             told],
            env=env, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(lambda: os.path.exists(told), 20, "mutter and Xwayland to start")
        with open(told) as said:
            self.xwayland, self.xauthority = said.read().split()
        os.remove(told)
        # For the X tools on Xwayland; the session's own display asks for none.
        os.environ["XAUTHORITY"] = self.xauthority
        # xdotool's search misses mutter's window; xwininfo finds it by name.
        self.window = wait_until(lambda: self.find_window(), 10, "mutter's window")
        # mutter lets the first click after its start go by: click its empty
        # desktop once, with the pointer already in.
        x, y, _, _ = self.origin()
        xdotool("mousemove", "--sync", x + SCREEN[0] - 20, y + SCREEN[1] - 20)
        time.sleep(0.3)
        xdotool("click", 1)
        time.sleep(0.3)

    @staticmethod
    def find_window():
        found = re.search(r"Window id: (0x[0-9a-f]+)", run("xwininfo", "-name", "mutter", check=False))
        return int(found.group(1), 16) if found else None

    def origin(self):
        return window_rect(self.window)

    def on_screen(self, x, y):
        """Where a point of mutter's screen is on the session's display."""
        left, top, _, _ = self.origin()
        return left + x, top + y

    def stop(self):
        # Asked to end, mutter ends Xwayland, which removes its lock file
        # and socket; then whatever is left of the group goes.
        end(self.process, timeout=10)
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.log.close()


class GnomeWaylandTest(SessionTest):
    def test_box_over_window_and_kept(self):
        """GNOME on Wayland: the box over its window, and kept"""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        mutter = NestedMutter()
        self.addCleanup(mutter.stop)

        def screenshot(name):
            path = os.path.join(folder, name + ".png")
            run("import", "-window", "root", path)
            return path
        desktop = screenshot("desktop")
        env = {"WAYLAND_DISPLAY": mutter.socket, "DISPLAY": mutter.xwayland, "XAUTHORITY": mutter.xauthority,
               "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "wayland"}
        program = self.start(program_path, env=env, wayland=True, start_timeout=20)
        # Measured on the screen as a pupil sees it, whichever way the
        # program reaches mutter (Wayland, or X11 through Xwayland).
        seen = []

        def window_settled():
            seen.append(shown_rect(desktop, screenshot("window")))
            return seen[-1] if len(seen) > 1 and seen[-1] == seen[-2] else None
        wx, wy, ww, wh = wait_until(window_settled, 15, "the window to be drawn")

        # Ferric by keyboard: from the picture, 27 steps along the tab order.
        program.key(*["Tab"] * 27)
        time.sleep(0.5)
        before = screenshot("before")
        program.key("space")
        wait_until(lambda: program.alert_text() == FERRIC[0], 10, "Ferric's first box")
        time.sleep(0.5)
        box = shown_rect(before, screenshot("box"))
        self.assertTrue(box is not None, "no box was drawn on the screen")
        bx, by, bw, bh = box
        centre = (bx + bw // 2, by + bh // 2)
        self.assertTrue(wx <= centre[0] < wx + ww and wy <= centre[1] < wy + wh,
                        "the box's centre %r lies outside the window %r" % (centre, (wx, wy, ww, wh)))
        self.assertTrue(abs(centre[0] - (wx + ww // 2)) <= 80,
                        "the box's centre is %d pixels across from the window's" % abs(centre[0] - (wx + ww // 2)))

        # A pupil clicks the window twice, on the picture, while the box is
        # open; Return still answers the box.
        program.click_at(wx + 30, wy + wh - 20)
        time.sleep(0.3)
        xdotool("click", 1)  # where the pointer is: a move there would wait for a motion that never comes
        time.sleep(0.3)
        program.key("Return")
        try:
            wait_until(lambda: program.alert_text() == FERRIC[1], 5, "the next box")
        except AssertionError:
            raise AssertionError("after two clicks on the window, Return did not lead to the next box "
                                 "(a box says %r)" % program.alert_text()) from None
        for _ in range(2):
            program.key("Return")
            time.sleep(0.3)


if __name__ == "__main__":
    sys.exit(main(GnomeWaylandTest))
