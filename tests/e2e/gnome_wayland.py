"""On GNOME's Wayland session, as Debian's default desktop runs it: GNOME's
compositor, mutter, nested in the session's X display, with Xwayland. The
first box opens over its window, and after two clicks on the window while
the box is open, Return still answers the box. Input is real pointer
clicks and keys on the outer X display, which mutter passes on.

Usage: gnome_wayland.py PROGRAM (in a desktop session of its own)
"""

import os
import re
import signal
import subprocess
import sys
import time

from desktop import BOX_TITLE, MAIN_TITLE, Program, expect, run, run_tests, visible_windows, wait_until, \
    window_rect, xdotool

program_path = sys.argv[1]
SCREEN = (1024, 768)
FERRIC = (510, 130)       # the middle of Ferric in the window's client area, below the menu bar
NO_BUTTON = (40, 440)     # a place on the picture where no button stands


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
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.log.close()


def box_over_window_and_kept():
    mutter = NestedMutter()
    program = None
    try:
        env = {"WAYLAND_DISPLAY": mutter.socket, "DISPLAY": mutter.xwayland, "XAUTHORITY": mutter.xauthority,
               "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "wayland"}
        program = Program(program_path, env=env, wayland=True, start_timeout=20)
        try:
            window = wait_until(lambda: visible_windows(MAIN_TITLE, mutter.xwayland), 10, "the main window")[0]
        except AssertionError:
            raise AssertionError("the window did not come up through Xwayland, GNOME's X display") from None
        time.sleep(1)  # let mutter place and draw it
        wx, wy, ww, wh = window_rect(window, mutter.xwayland)
        program.click_at(*mutter.on_screen(wx + FERRIC[0], wy + FERRIC[1]))
        box = wait_until(lambda: visible_windows(BOX_TITLE, mutter.xwayland), 5, "Ferric's first box")[0]
        time.sleep(0.5)
        bx, by, bw, bh = window_rect(box, mutter.xwayland)
        centre = (bx + bw // 2, by + bh // 2)
        expect(wx <= centre[0] < wx + ww and wy <= centre[1] < wy + wh,
               "the box's centre %r lies outside the window %r" % (centre, (wx, wy, ww, wh)))
        expect(abs(centre[0] - (wx + ww // 2)) <= 80,
               "the box's centre is %d pixels across from the window's" % abs(centre[0] - (wx + ww // 2)))
        expect(program.box_text() == "Special Property:It has variable Valency",
               "the first box says %r" % program.box_text())

        # A pupil clicks the window twice while the box is open; Return
        # still answers the box.
        for _ in range(2):
            program.click_at(*mutter.on_screen(wx + NO_BUTTON[0], wy + NO_BUTTON[1]))
            time.sleep(0.3)
        program.key("Return")
        wait_until(lambda: program.alert_text() == "Chemical Name:Fe", 5,
                   "Return to lead to the next box (the box says %r)" % program.alert_text())
        for _ in range(2):
            program.key("Return")
            time.sleep(0.3)
    finally:
        if program is not None:
            program.stop()
        mutter.stop()


if __name__ == "__main__":
    sys.exit(run_tests([("GNOME on Wayland: the box over its window, and kept", box_over_window_and_kept)]))
