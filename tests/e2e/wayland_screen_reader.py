"""A screen reader's path on Wayland, as on Debian's GNOME desktop: under a
headless Weston, with the session's bus and the accessibility bus, Ferric
is found and pressed over AT-SPI and its three boxes heard and answered
through their OK buttons' actions; then Credits on the menu bar, two boxes.

Usage: with-weston wayland_screen_reader.py PROGRAM (in a desktop session
of its own)
"""

import os
import sys

from desktop import Atspi, SessionTest, main, press, wait_until
from expected import FERRIC, configured_texts

program_path = sys.argv[1]
# Weston and the program under the sanitizers start slowly on a busy
# two-core machine; these are limits, not expectations.
START = 30
FIND = 15


class WaylandScreenReaderTest(SessionTest):
    def setUp(self):
        self.program = self.start(program_path, env={"QT_QPA_PLATFORM": "wayland",
                                                     "WAYLAND_DISPLAY": os.environ["WAYLAND_DISPLAY"]},
                                  wayland=True, start_timeout=START)

    def test_ferric(self):
        """Ferric on Wayland"""
        button = wait_until(lambda: self.program.find(Atspi.Role.PUSH_BUTTON, "Ferric"), FIND, "the button Ferric")
        press(button)
        heard = self.program.hear_boxes(3)
        self.assertEqual(heard, FERRIC, "what a screen reader heard")
        wait_until(lambda: not self.program.alerts(), 5, "the last box to close")

    def test_credits(self):
        """Credits on Wayland"""
        item = wait_until(lambda: self.program.find(Atspi.Role.MENU_ITEM, "Credits"), FIND, "Credits on the menu bar")
        press(item)
        heard = self.program.hear_boxes(2)
        self.assertEqual(heard, configured_texts("credits"), "what Credits said")
        wait_until(lambda: not self.program.alerts(), 5, "the last box to close")


sys.exit(main(WaylandScreenReaderTest))
