"""A pupil with a screen reader in Chromium: what the page tells Orca over
AT-SPI, heard as the desktop's screen-reader test hears the desktop
program. Chromium runs in a desktop session of its own with its
accessibility on, as it is when a screen reader runs; keys come through
WebDriver. Heard: the window and the picture at start; Tab to Hydrogen,
Lithium, Sodium, Potassium and Shift+Tab back; on to Ferric with its
description; Space and Ferric's three boxes, each a dialog named IONVAL~1
that says its text; the focus back on Ferric; F10 to Help; Escape. The
window is an application to a screen reader, so that its browse mode
leaves the program its keys.

Usage: screen_reader.py SITE_FOLDER (in a desktop session of its own)
"""

import os
import sys
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from browser import BOX_TITLE, ChromeService, Keys, Page, Server, expected, wait_until, webdriver  # noqa: E402

site = sys.argv[1]


class ScreenReaderTest(unittest.TestCase):
    def setUp(self):
        self.server = Server(site)
        self.addCleanup(self.server.stop)
        # What a desktop with a screen reader running tells its programs.
        os.environ["ACCESSIBILITY_ENABLED"] = "1"
        os.environ["GNOME_ACCESSIBILITY"] = "1"
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--no-sandbox", "--force-renderer-accessibility", "--window-size=1024,768",
                         "--no-first-run", "--disable-gpu", "--disable-extensions"):
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=ChromeService(executable_path="/usr/bin/chromedriver"),
                                       options=options)
        self.addCleanup(self.driver.quit)
        self.heard = []
        listener = Atspi.EventListener.new(self.on_focus)
        listener.register("object:state-changed:focused")
        self.addCleanup(listener.deregister, "object:state-changed:focused")
        self.context = GLib.MainContext.default()

    def on_focus(self, event):
        if event.detail1 != 1:
            return
        try:
            source = event.source
            self.heard.append((source.get_role(), source.get_name(), source.get_description(), source))
        except GLib.Error:
            pass  # an object gone before it was read

    def hear(self, role, name, what):
        """Waits for the focus on an object of this role and name; returns it."""
        def found():
            while self.context.iteration(False):
                pass
            for heard_role, heard_name, description, source in self.heard:
                if heard_role == role and heard_name == name:
                    return source, description
            return None
        try:
            return wait_until(found, 10, what)
        except AssertionError:
            raise AssertionError("%s: heard %r" % (what, [(r.value_nick, n) for r, n, _, _ in self.heard])) from None

    def press(self, page, key, role, name, what):
        del self.heard[:]
        page.keys(key)
        return self.hear(role, name, what)

    def test_heard_as_on_the_desktop(self):
        """the window, Tab and Shift+Tab, Ferric's boxes, F10"""
        page = Page(self.driver, self.server.url)
        self.hear(Atspi.Role.PANEL, "Chemicals", "the picture, focused at start")
        button = Atspi.Role.PUSH_BUTTON
        hydrogen, _ = self.press(page, Keys.TAB, button, "Hydrogen ", "Tab to Hydrogen")
        # The window around the buttons is an application, where a screen
        # reader's browse mode hands the program its keys.
        ancestors, node = [], hydrogen.get_parent()
        while node is not None and node.get_role() != Atspi.Role.DOCUMENT_WEB:
            ancestors.append((node.get_role(), node.get_name()))
            node = node.get_parent()
        self.assertIn((Atspi.Role.EMBEDDED, "Ionvale,1st Edition"), ancestors,
                      "the window as a screen reader sees it: %r" % [(r.value_nick, n) for r, n in ancestors])
        self.assertEqual(node.get_name(), "Ionvale,1st Edition", "the page's name")
        for caption in ("Lithium", "Sodium ", "Potassium"):
            self.press(page, Keys.TAB, button, caption, "Tab to %r" % caption)
        for caption in ("Sodium ", "Lithium", "Hydrogen "):
            self.press(page, Keys.SHIFT + Keys.TAB, button, caption, "Shift+Tab back to %r" % caption)
        for step in range(expected.button("Ferric").tab - 1):
            page.keys(Keys.TAB)
        _, description = self.hear(button, "Ferric", "Tab on to Ferric")
        self.assertEqual(description, "Shows the symbol and valency of the Ferric ion")

        del self.heard[:]
        page.keys(Keys.SPACE)
        for text in expected.FERRIC:
            ok, _ = self.hear(button, "OK", "the OK button of the box saying %r" % text)
            dialog = ok
            while dialog is not None and dialog.get_role() not in (Atspi.Role.DIALOG, Atspi.Role.ALERT):
                dialog = dialog.get_parent()
            self.assertTrue(dialog is not None, "the OK button is in no dialog")
            self.assertEqual((dialog.get_name(), dialog.get_description()), (BOX_TITLE, text))
            del self.heard[:]
            page.keys(Keys.RETURN)
            time.sleep(0.1)
        self.hear(button, "Ferric", "the focus back on Ferric")
        self.press(page, Keys.F10, Atspi.Role.MENU_ITEM, "Help", "F10 to Help")
        self.press(page, Keys.ESCAPE, button, "Ferric", "Escape back to Ferric")


if __name__ == "__main__":
    suite = unittest.TestSuite([ScreenReaderTest("test_heard_as_on_the_desktop")])
    sys.exit(0 if unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite).wasSuccessful() else 1)
