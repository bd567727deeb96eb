"""The program in a browser, as a pupil uses it: the window and its layout,
the keyboard, every command's boxes letter for letter, each way of
dismissing a box, a blocked window while a box is open, the menus from the
keyboard, and a phone's small screen. Every test runs for the served site
and for the self-contained page opened from its file. In Chromium, also
what a screen reader is told.

Usage: test_page.py ENGINE SITE_FOLDER SINGLE_PAGE AUTHOR_FILE SCREENSHOT_FOLDER
ENGINE is chromium or webkit (WebKit needs an X display). The screenshots
are for a person to look at.
"""

import json
import os
import sys
import time
import unittest

from browser import BOX_TITLE, Keys, Page, Server, expected, start_browser, wait_until

engine, site, single_page, author_file, screenshots = sys.argv[1:6]
os.makedirs(screenshots, exist_ok=True)
with open(author_file, encoding="utf-8") as configured:
    AUTHOR, EMAIL = configured.read().split("\n")[:2]

WAYS = ["OK", "Return", "Space", "Escape"]


def texts(item):
    return [t.replace("{author}", AUTHOR).replace("{email}", EMAIL) for t in expected.item(item).texts]


class PageTest(unittest.TestCase):
    """One browser for the whole case; the page loaded afresh for each test."""

    url = None

    @classmethod
    def setUpClass(cls):
        cls.driver = start_browser(engine)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.driver.set_window_rect(width=1024, height=768) if engine == "webkit" else None
        self.page = Page(self.driver, self.url)

    def test_window_and_layout(self):
        """the window, the picture and every button at its place"""
        page = self.page
        self.assertEqual(self.driver.title, "Ionvale,1st Edition")
        client = page.rect("Form1Client")
        self.assertEqual(client[2:], [680, 460], "the client area")
        picture = page.rect("Picture1")
        self.assertEqual([picture[0] - client[0], picture[1] - client[1], picture[2], picture[3]], [0, 0, 873, 497])
        border = page.script("return getComputedStyle(document.getElementById('Picture1')).borderLeftWidth")
        inside = (picture[0] + float(border[:-2]), picture[1] + float(border[:-2]))
        for b in expected.BUTTONS:
            rect = page.rect(b.name)
            place = [round(rect[0] - inside[0]), round(rect[1] - inside[1]), round(rect[2]), round(rect[3])]
            self.assertEqual(place, [b.left // 15, b.top // 15, b.width // 15, b.height // 15], b.name)
            self.assertEqual(page.script("return document.getElementById(arguments[0]).textContent", b.name),
                             b.caption, b.name)
        # The picture, unscaled at the top left of the box.
        image = page.script("var i = document.querySelector('#Picture1 img'); var r = i.getBoundingClientRect();"
                            " return [i.complete && i.naturalWidth > 0, r.width, r.height]")
        self.assertEqual(image, [True, 737, 494])

    def test_tab_order(self):
        """Tab from the picture: Hydrogen first, round to the picture; Shift+Tab back"""
        page = self.page
        order = ["Picture1"] + [b.name for b in sorted(expected.BUTTONS, key=lambda b: b.tab)]
        seen = []
        for _ in order:
            page.keys(Keys.TAB)
            seen.append(page.focused())
        self.assertEqual(seen, order[1:] + order[:1])
        seen = []
        for _ in order:
            page.keys(Keys.SHIFT + Keys.TAB)
            seen.append(page.focused())
        self.assertEqual(seen, list(reversed(order[1:])) + order[:1])

    def test_every_button(self):
        """every button's boxes, each way of dismissing them"""
        page = self.page
        way = iter(range(1000))
        for b in expected.BUTTONS:
            self.driver.find_element("id", b.name).click()
            seen = page.read_boxes(len(b.texts), lambda i: page.dismiss_with(WAYS[next(way) % len(WAYS)]))
            self.assertEqual(seen, b.texts, b.caption)
            # The focus comes back to the button.
            self.assertEqual(page.focused(), b.name)

    def test_space_and_return_press_a_button(self):
        """Tab to Ferric, Space; Return on Hydrogen"""
        page = self.page
        page.keys(*([Keys.TAB] * expected.button("Ferric").tab))
        self.assertEqual(page.focused(), "Command27")
        page.keys(Keys.SPACE)
        self.assertEqual(page.read_boxes(3, lambda i: page.dismiss_with("Return")), expected.FERRIC)
        self.assertEqual(page.focused(), "Command27")
        self.driver.find_element("id", "Command4").click()
        page.read_boxes(2, lambda i: page.dismiss_with("Escape"))
        page.keys(Keys.RETURN)
        self.assertEqual(page.read_boxes(2, lambda i: page.dismiss_with("OK")), expected.button("Hydrogen ").texts)

    def test_menus_by_keyboard(self):
        """every menu command from the keyboard: F10, or Alt+M, and the arrows"""
        page = self.page
        down, right, left, enter = Keys.ARROW_DOWN, Keys.ARROW_RIGHT, Keys.ARROW_LEFT, Keys.ENTER
        routes = [("topics", [Keys.F10, down, enter]), ("about", [Keys.F10, down, down, enter])]
        metals = [m for m in expected.MENU if m.parent == "variable"]
        for below, metal in enumerate(metals):
            routes.append((metal.name, [Keys.F10, right, down, right] + [down] * below + [enter]))
        routes += [("credits", [Keys.F10, right, right, enter]), ("more", [Keys.F10, left, enter]),
                   ("credits", [Keys.ALT + "m", right, right, enter])]
        for item, keys in routes:
            page.keys(*keys)
            wanted = texts(item)
            self.assertEqual(page.read_boxes(len(wanted), lambda i: page.dismiss_with("Return")), wanted, item)
            self.assertEqual(page.focused(), "Picture1", "the focus after %s" % item)
        # Escape leaves the bar where the focus was.
        page.keys(Keys.F10)
        self.assertEqual(page.focused(), "help")
        page.keys(Keys.ESCAPE)
        self.assertEqual(page.focused(), "Picture1")

    def test_menus_by_mouse(self):
        """Help opens its menu; a metal under Note, Credits and More run at once"""
        page = self.page
        click = lambda element_id: self.driver.find_element("id", element_id).click()  # noqa: E731
        click("help")
        self.assertTrue(page.script("return document.getElementById('topics').offsetParent !== null"))
        self.assertIsNone(page.box())
        click("note")
        click("variable")
        click("aurous")
        self.assertEqual(page.read_boxes(4, lambda i: page.dismiss_with("OK")), texts("aurous"))
        for item in ("credits", "more"):
            click(item)
            wanted = texts(item)
            self.assertEqual(page.read_boxes(len(wanted), lambda i: page.dismiss_with("OK")), wanted)

    def test_blocked_while_a_box_is_open(self):
        """a click, a key or a script on the window while a box is open starts nothing"""
        page = self.page
        self.driver.find_element("id", "Command27").click()
        wait_until(page.box, 5, "Ferric's first box")
        # A real click on Potassium, where it is drawn; F10; another
        # program's click through the page's own script.
        potassium = page.rect("Command1")
        page.click_at(potassium[0] + potassium[2] / 2, potassium[1] + potassium[3] / 2)
        page.keys(Keys.F10, Keys.TAB, Keys.SHIFT + Keys.TAB)
        page.script("document.getElementById('Command1').click(); document.getElementById('credits').click();")
        time.sleep(0.3)
        self.assertEqual(page.box(), [BOX_TITLE, expected.FERRIC[0]])
        self.assertEqual(page.focused(), "message-ok", "the box's OK button keeps the focus")
        self.assertEqual(page.read_boxes(3, lambda i: page.dismiss_with("Return")), expected.FERRIC)

    def test_spaces_kept(self):
        """More's text keeps its 23 and 30 spaces, and shows them"""
        page = self.page
        self.driver.find_element("id", "more").click()
        wait_until(page.box, 5, "More's box")
        self.assertEqual(page.box()[1], texts("more")[0])
        self.assertEqual(page.script("return getComputedStyle(document.getElementById('message-text')).whiteSpace"),
                         "pre-wrap")
        page.read_boxes(1, lambda i: page.dismiss_with("OK"))

    def test_box_over_the_window(self):
        """Ferric's first box over the window, in a screenshot"""
        page = self.page
        self.driver.find_element("id", "Command27").click()
        wait_until(page.box, 5, "Ferric's first box")
        box, window = page.rect("message"), page.rect("Form1")
        self.assertTrue(window[0] < box[0] and box[0] + box[2] < window[0] + window[2]
                        and window[1] < box[1] and box[1] + box[3] < window[1] + window[3],
                        "the box %r is not over the window %r" % (box, window))
        page.screenshot(os.path.join(screenshots, "%s-%s-box.png" % (engine, type(self).__name__)))
        page.read_boxes(3, lambda i: page.dismiss_with("Escape"))

    def test_small_screen(self):
        """on a phone's screen the whole window shows, scaled down, with no scrolling"""
        self.driver.set_window_rect(width=400, height=700)
        page = Page(self.driver, self.url)
        fits = page.script("var w = innerWidth, h = innerHeight, all = [];"
                           " document.querySelectorAll('.ion').forEach(function (b) { var r = b.getBoundingClientRect();"
                           "   all.push(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h); });"
                           " return [all.length, all.every(Boolean),"
                           "   document.scrollingElement.scrollWidth <= w, document.scrollingElement.scrollHeight <= h];")
        self.assertEqual(fits, [32, True, True, True])
        self.driver.set_window_rect(width=1024, height=768)


class ServedSite(PageTest):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(site)
        cls.url = cls.server.url
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.server.stop()


class SingleFile(PageTest):
    url = "file://" + os.path.abspath(single_page)


class ChromiumOnly(unittest.TestCase):
    """What Chromium alone lets a test see: what a screen reader is told
    (its accessibility tree), the page in a dark scheme and in forced
    colours (emulated), whether it can be installed, and the site reloaded
    with no server. Each test has a server and a browser of its own."""

    def setUp(self):
        self.server = Server(site)
        self.addCleanup(self.server.stop)
        self.driver = start_browser("chromium")
        self.addCleanup(self.driver.quit)
        self.page = Page(self.driver, self.server.url)

    def tree(self):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]

        def value(node, key):
            return (node.get(key) or {}).get("value")
        return [{"role": value(n, "role"), "name": value(n, "name"), "description": value(n, "description"),
                 "ignored": n.get("ignored", False)} for n in nodes]

    def find(self, role, name):
        return [n for n in self.tree() if n["role"] == role and n["name"] == name]

    def test_what_a_screen_reader_is_told(self):
        """buttons named and described, the menubar's items, the box a dialog and the window hidden behind it"""
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        self.assertTrue(self.find("application", "Ionvale,1st Edition"), "the window is not an application")
        self.assertTrue(self.find("group", "Chemicals"), "the picture is not a group named Chemicals")
        for b in expected.BUTTONS:
            found = self.find("button", b.caption.strip()) or self.find("button", b.caption)
            self.assertTrue(found, b.caption)
            self.assertEqual(found[0]["description"], "Shows the symbol and valency of the %s ion" % b.caption.strip())
        items = [n["name"] for n in self.tree() if n["role"] == "menuitem" and not n["ignored"]]
        self.assertEqual(items, ["Help", "Note", "Credits", "More"], "the menubar's items")
        self.assertTrue(self.find("menubar", "Ionvale,1st Edition"))
        self.driver.find_element("id", "Command27").click()
        wait_until(self.page.box, 5, "Ferric's first box")
        dialogs = [n for n in self.find("alertdialog", BOX_TITLE) if not n["ignored"]]
        self.assertEqual(len(dialogs), 1, "one alert dialog named %s" % BOX_TITLE)
        ferric = self.find("button", "Ferric")
        self.assertTrue(not ferric or all(n["ignored"] for n in ferric), "Ferric is still there behind the box")
        self.assertEqual(self.page.read_boxes(3, lambda i: self.page.dismiss_with("OK")), expected.FERRIC)

    def colour(self, element_id, part="backgroundColor"):
        return self.page.script("var c = getComputedStyle(document.getElementById(arguments[0]))[arguments[1]];"
                                " return c.match(/\\d+/g).slice(0, 3).map(Number);", element_id, part)

    def test_system_colours(self):
        """the system's colours: light, dark, and forced colours"""
        def emulate(features):
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
            time.sleep(0.2)
        emulate([{"name": "prefers-color-scheme", "value": "light"}])
        self.assertGreater(sum(self.colour("Form1Client")), 3 * 150, "the window's face in a light scheme")
        emulate([{"name": "prefers-color-scheme", "value": "dark"}])
        self.assertLess(sum(self.colour("Form1Client")), 3 * 128, "the window's face in a dark scheme")
        self.assertGreater(sum(self.colour("Command27", "color")), 3 * 150, "a caption in a dark scheme")
        emulate([{"name": "forced-colors", "value": "active"}, {"name": "prefers-color-scheme", "value": "dark"}])
        self.assertTrue(self.page.script("return matchMedia('(forced-colors: active)').matches"))
        self.assertLess(sum(self.colour("Form1Client")), 3 * 128, "the window's face in forced dark colours")
        # The picture stays as it is.
        self.assertEqual(self.page.script("return getComputedStyle(document.querySelector('#Picture1 img'))"
                                          ".forcedColorAdjust"), "auto")
        emulate([])

    def test_sharp_on_every_screen(self):
        """the picture's rendering for the screen, light and dark, at 1x and 2x, with a box open"""
        # At 1x first: a browser may go on drawing a sharper picture it has.
        for ratio in (1, 2):
            for scheme in ("light", "dark"):
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                            {"width": 1024, "height": 768, "deviceScaleFactor": ratio,
                                             "mobile": False})
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                            {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
                page = Page(self.driver, self.server.url)
                source = wait_until(lambda: page.script("var i = document.querySelector('#Picture1 img');"
                                                        " return i.complete && i.currentSrc"), 5, "the picture")
                wanted = "background@2x.png" if ratio == 2 else "background.png"
                self.assertTrue(source.endswith("/" + wanted), "at %dx the picture is %s" % (ratio, source))
                self.driver.find_element("id", "Command27").click()
                wait_until(page.box, 5, "Ferric's first box")
                path = os.path.join(screenshots, "chromium-%s-%dx.png" % (scheme, ratio))
                self.driver.save_screenshot(path)
                with open(path, "rb") as png:
                    width = int.from_bytes(png.read(24)[16:20], "big")
                self.assertEqual(width, 1024 * ratio, "the screenshot's width at %dx" % ratio)
                page.read_boxes(3, lambda i: page.dismiss_with("Escape"))
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_installable_and_offline(self):
        """the manifest, no installability errors, and a reload with the server stopped"""
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest.get("errors"), [], "the manifest's errors")
        fields = json.loads(manifest["data"])
        self.assertEqual(fields["display"], "standalone")
        icons = {(icon["sizes"], icon.get("purpose", "any")) for icon in fields["icons"]}
        self.assertTrue({("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= icons, icons)
        wait_until(lambda: self.page.script("return !!navigator.serviceWorker.controller")
                   or self.driver.refresh() or False, 20, "the service worker to take the page")
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        self.assertEqual(errors, [], "installability errors")
        self.server.stop()
        page = Page(self.driver, self.driver.current_url)
        self.driver.find_element("id", "Command27").click()
        self.assertEqual(page.read_boxes(3, lambda i: page.dismiss_with("Return")), expected.FERRIC)


class WebKitOnly(unittest.TestCase):
    """WebKitGTK at twice the density and in a dark theme, as the desktop
    sets them for the browser (GDK_SCALE, GTK_THEME): the picture's
    rendering and the scheme the page sees, and screenshots of the display
    with a box open."""

    def test_sharp_and_dark(self):
        """the picture's rendering at 1x and 2x, light and dark, with a box open"""
        server = Server(site)
        self.addCleanup(server.stop)
        for ratio in (1, 2):
            for scheme in ("light", "dark"):
                saved = dict(os.environ)
                os.environ["GDK_SCALE"] = str(ratio)
                os.environ["GTK_THEME"] = "Adwaita:dark" if scheme == "dark" else "Adwaita"
                try:
                    driver = start_browser("webkit")
                finally:
                    os.environ.clear()
                    os.environ.update(saved)
                try:
                    page = Page(driver, server.url)
                    seen = wait_until(lambda: page.script(
                        "var i = document.querySelector('#Picture1 img'); return i.complete && i.currentSrc &&"
                        " [devicePixelRatio, i.currentSrc.split('/').pop(),"
                        "  matchMedia('(prefers-color-scheme: dark)').matches]"), 5, "the picture")
                    wanted = "background@2x.png" if ratio == 2 else "background.png"
                    self.assertEqual(seen, [ratio, wanted, scheme == "dark"], "at %dx, %s" % (ratio, scheme))
                    driver.find_element("id", "Command27").click()
                    wait_until(page.box, 5, "Ferric's first box")
                    page.screenshot(os.path.join(screenshots, "webkit-%s-%dx.png" % (scheme, ratio)))
                    page.read_boxes(3, lambda i: page.dismiss_with("Escape"))
                finally:
                    driver.quit()


def main():
    suite = unittest.TestSuite()
    for case in (ServedSite, SingleFile):
        for name in sorted(vars(PageTest)):
            if name.startswith("test"):
                suite.addTest(case(name))
    only = ChromiumOnly if engine == "chromium" else WebKitOnly
    suite.addTests(only(name) for name in sorted(vars(only)) if name.startswith("test"))
    result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    print("engine: %s" % engine, flush=True)
    sys.exit(main())
