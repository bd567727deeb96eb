"""End-to-end: the program in a real X session with a window manager,
driven only by X input events.

Usage: test_desktop.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import subprocess
import sys
import time

from desktop import (MAIN_TITLE, Atspi, Program, SessionTest, main, pixel, run, visible_windows, wait_until,
                     window_rect, xdotool)
from expected import BUTTONS, FERRIC, button, configured_texts

program_path, screenshots = sys.argv[1], sys.argv[2]
os.makedirs(screenshots, exist_ok=True)

DARK_COLOURS = """[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:Window]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=239,240,241
"""


class DesktopTest(SessionTest):
    """One program for the whole session, as a pupil keeps it open, started
    when a test first asks for it and again where a test ended it. Boxes a
    test left open are closed after it, so that one test's failure does not
    spoil the next."""

    shared = None

    @property
    def program(self):
        """The session's program, started where it is not running."""
        cls = type(self)
        if cls.shared is None or not cls.shared.alive():
            cls.shared = Program(program_path)
            self.addClassCleanup(self.stop_session_program, cls.shared)
            cls.shared.focus()
        return cls.shared

    def setUp(self):
        self.addCleanup(self.close_boxes)

    def close_boxes(self):
        shared = type(self).shared
        if shared is not None and shared.alive():
            shared.dismiss_boxes()

    @staticmethod
    def stop_session_program(program):
        program.stop()
        said = program.said().strip()
        if said:
            print("the program said on stderr:\n" + said)

    def test_window(self):
        p = self.program
        x, y, width, height = p.rect()
        frame = p.find(Atspi.Role.FRAME, "Ionvale,1st Edition")
        self.assertTrue(frame is not None, "no frame named Ionvale,1st Edition on the accessibility bus")
        bar = p.extents(p.find(Atspi.Role.MENU_BAR))
        client = p.extents(p.find(Atspi.Role.FILLER))
        self.assertTrue(client[2:] == (680, 460),
                        "client area below the menu bar is %dx%d, not 680x460" % client[2:])
        self.assertTrue(client[1] == bar[1] + bar[3], "the client area does not start below the menu bar")
        self.assertTrue((width, height) == (680, 460 + bar[3]), "window is %dx%d" % (width, height))
        wm_class = run("xprop", "-id", str(p.window), "WM_CLASS")
        self.assertTrue('"IONVAL~1", "IONVAL~1"' in wm_class, "WM_CLASS is " + wm_class.strip())
        icon = run("xprop", "-id", str(p.window), "_NET_WM_ICON")
        self.assertTrue("Icon (32 x 32)" in icon, "the window carries no 32x32 icon")
        # Every button at its place in twips, 15 to a pixel, inside the
        # picture's 2-pixel border.
        for b in BUTTONS:
            place = (client[0] + 2 + b.left // 15, client[1] + 2 + b.top // 15, b.width // 15, b.height // 15)
            self.assertTrue(p.extents(b.caption) == place, "%r is at %s, not %s" % (b.caption, p.extents(b.caption), place))
        p.screenshot(os.path.join(screenshots, "start.png"))

    def test_ferric_story(self):
        p = self.program
        p.click("Ferric")
        seen = []
        box, text = p.next_box()
        seen.append(text)
        p.screenshot(os.path.join(screenshots, "box.png"))
        p.click(p.ok_button())
        box, text = p.next_box(box)
        seen.append(text)
        box, text = p.answer(box, "Return")
        seen.append(text)
        p.answer_last("Escape")
        self.assertTrue(seen == FERRIC, "Ferric showed %r" % seen)

    def test_box_closed_by_window_manager_leads_on(self):
        p = self.program
        p.click("Cupric")
        box, first = p.next_box()
        box, second = p.answer(box, "alt+F4")  # openbox closes the active window
        cupric = button("Cupric").texts
        self.assertTrue(second == cupric[1], "after the first box was closed, the box said %r" % second)
        box, third = p.answer(box)
        self.assertTrue(third == cupric[2], "the third box said %r" % third)
        p.answer_last()

    def test_minimized_box_comes_back(self):
        """A box minimized from its title bar takes its window with it; both
        come back at once, and the box still answers Return."""
        p = self.program
        p.click("Sodium ")
        box, first = p.next_box()
        xdotool("windowminimize", box)
        time.sleep(1)
        self.assertTrue(p.boxes() == [box], "a second after the box was minimized, the boxes shown are %r" % p.boxes())
        self.assertTrue(visible_windows(MAIN_TITLE) == [p.window], "the window is not shown with its box")
        box, second = p.answer(box)
        self.assertTrue(second == button("Sodium ").texts[1], "after the minimized box, the box said %r" % second)
        p.answer_last()

    def test_credits_on_the_bar(self):
        p = self.program
        p.click("Credits")
        box, text = p.next_box()
        credits = configured_texts("credits")
        self.assertTrue(text == credits[0], "Credits showed %r" % text)
        box, text = p.answer(box)
        self.assertTrue(text == credits[1], "Credits' second box showed %r" % text)
        p.answer_last()

    def test_window_blocked_while_a_box_is_open(self):
        p = self.program
        hydrogen, help_menu = p.extents("Hydrogen "), p.extents("Help")
        p.click("Potassium")
        box, text = p.next_box()
        windows_before = run("xdotool", "search", "--onlyvisible", "--pid", str(p.pid()), check=False).split()
        p.click_at(hydrogen[0] + 10, hydrogen[1] + 10)
        p.click_at(help_menu[0] + 5, help_menu[1] + 5)
        time.sleep(0.5)
        windows_after = run("xdotool", "search", "--onlyvisible", "--pid", str(p.pid()), check=False).split()
        self.assertTrue(p.boxes() == [box], "another box opened: %r" % p.boxes())
        self.assertTrue(sorted(windows_after) == sorted(windows_before),
                        "a menu or window opened while the box was open")
        potassium = button("Potassium").texts
        self.assertTrue(p.box_text() == potassium[0], "the open box changed to %r" % p.box_text())
        p.focus(box)
        box, text = p.answer(box)
        self.assertTrue(text == potassium[1], "Potassium's second box said %r" % text)
        p.answer_last()

    def test_note_submenu_screenshot(self):
        p = self.program
        p.click("Note")
        time.sleep(0.3)
        p.click("Chemicals Having Variable Valency")
        wait_until(lambda: p.find(Atspi.Role.MENU_ITEM, "Manganese")
                   and p.find(Atspi.Role.MENU_ITEM, "Manganese").get_state_set().contains(Atspi.StateType.SHOWING),
                   5, "the nine metals")
        time.sleep(0.3)
        p.screenshot(os.path.join(screenshots, "note-menu.png"))
        p.key("Escape", "Escape", "Escape")

    def test_resize_moves_nothing(self):
        p = self.program
        x, y, _, _ = p.rect()
        fx, fy, fw, fh = p.extents("Ferric")
        place = (fx - x + fw // 2, fy - y + fh // 2)  # within the window; the window itself may move
        subprocess.run(["xdotool", "windowsize", "--sync", str(p.window), "1000", "700"], check=False)
        wait_until(lambda: p.rect()[2:] == (1000, 700), 5, "the window to be 1000x700")
        x, y, _, _ = p.rect()
        p.click_at(x + place[0], y + place[1])
        box, text = p.next_box()
        box, text = p.answer(box)
        self.assertTrue(text == FERRIC[1], "a click at Ferric's old place showed %r" % text)
        p.answer(box)
        p.answer_last()
        p.screenshot(os.path.join(screenshots, "resized.png"))

    def test_close_ends_the_program(self):
        p = self.program
        p.focus()
        started = time.monotonic()
        p.key("alt+F4")
        try:
            status = p.wait(timeout=1.0 + 0.5)
        except subprocess.TimeoutExpired:
            p.stop()
            raise AssertionError("the program still ran a second after its window was closed")
        took = time.monotonic() - started
        self.assertTrue(status == 0, "the program ended with status %d" % status)
        self.assertTrue(took <= 1.0 + 0.1, "the program took %.2f s to end" % took)



    def test_screenshots_at_other_scales_fonts_and_colours(self):
        """Screenshots for a person to look at: 150 % and 200 % scales, a 14 pt
        desktop font set as GNOME sets it (GTK's settings, read through Qt's
        gtk3 theme), and a dark colour scheme (as KDE's, which Qt reads by
        itself)."""
        home = os.path.join(screenshots, "dark-home")
        os.makedirs(os.path.join(home, ".config"), exist_ok=True)
        with open(os.path.join(home, ".config", "kdeglobals"), "w") as colours:
            colours.write(DARK_COLOURS)
        gtk_home = os.path.join(screenshots, "large-font-home")
        os.makedirs(os.path.join(gtk_home, ".config", "gtk-3.0"), exist_ok=True)
        with open(os.path.join(gtk_home, ".config", "gtk-3.0", "settings.ini"), "w") as settings:
            settings.write("[Settings]\ngtk-font-name=DejaVu Sans 14\n")
        for name, scale, env in (("ratio-1.5.png", 1.5, {"QT_SCALE_FACTOR": "1.5"}),
                                 ("ratio-2.png", 2, {"QT_SCALE_FACTOR": "2"}),
                                 ("font-14pt.png", 1, {"HOME": gtk_home,
                                                       "XDG_CONFIG_HOME": os.path.join(gtk_home, ".config"),
                                                       "QT_QPA_PLATFORMTHEME": "gtk3"}),
                                 ("dark.png", 1, {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                                                  "XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"})):
            other = self.start(program_path, env=env)
            other.focus()
            other.key("F10", "Left", "Return")  # More, by keys: scaled extents are not to be trusted
            # Under the gtk3 theme GTK registers the process on the
            # accessibility bus too, so the box is found as a window.
            wait_until(other.boxes, 5, "the box of More")
            time.sleep(0.3)
            path = os.path.join(screenshots, name)
            other.screenshot(path)
            # What the screenshot must show: the window at its size for the
            # scale, and the menu bar in the scheme's colours, dark only
            # under the dark scheme (beside More, at the bar's right end).
            x, y, width, height = window_rect(other.window)
            self.assertEqual(width, round(680 * scale), "%s: the window's width" % name)
            colour = pixel(path, x + width - round(10 * scale), y + round(4 * scale))
            self.assertEqual(sum(colour) < 3 * 100, name == "dark.png", "%s: the menu bar is %r" % (name, colour))
            other.key("Return")
            other.stop()


status = main(DesktopTest)
print("screenshots: " + screenshots)
sys.exit(status)
