"""The program's page in a real browser engine, driven through WebDriver
(Debian's python3-selenium and the engines' own drivers): headless
Chromium, the engine of Chromebooks and Android, and WebKitGTK, the engine
of every browser on an iPad, which needs an X display.

The page is served from the site's folder by a server of the test's own on
the loopback, or opened from its self-contained file.
"""

import functools
import http.server
import os
import subprocess
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import expected  # noqa: E402
from waiting import wait_until  # noqa: E402,F401

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
BOX_TITLE = "IONVAL~1"


class Server:
    """The site's folder over HTTP on a free loopback port, with the types a
    school's server must give (.wasm as application/wasm)."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]

    def stop(self):
        if self.thread.is_alive():
            self.httpd.shutdown()
            self.httpd.server_close()
            self.thread.join()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".js": "text/javascript"})

    def log_message(self, *args):
        pass


def start_browser(engine, width=1024, height=768):
    if engine == "chromium":
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=%d,%d" % (width, height),
                         "--force-device-scale-factor=1", "--no-first-run", "--disable-extensions"):
            options.add_argument(argument)
        service = ChromeService(executable_path="/usr/bin/chromedriver")
        return webdriver.Chrome(service=service, options=options)
    options = WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
    driver.set_window_rect(0, 0, width, height)
    return driver


class Page:
    """The program's page in one browser."""

    def __init__(self, driver, url):
        self.driver = driver
        self.driver.get(url)
        wait_until(lambda: self.script("var f = document.getElementById('Form1');"
                                       " return f && getComputedStyle(f).visibility === 'visible'"
                                       " && document.activeElement && document.activeElement.id === 'Picture1';"),
                   20, "the window, with the picture focused")
        # Counts the boxes as they open.
        self.script("window.IonvaleBoxesShown = 0;"
                    " new MutationObserver(function (records) { records.forEach(function (r) {"
                    "   r.addedNodes.forEach(function (n) { if (n.tagName === 'DIALOG') window.IonvaleBoxesShown++; });"
                    " }); }).observe(document.body, {childList: true});")

    def script(self, code, *args):
        return self.driver.execute_script(code, *args)

    def keys(self, *keys):
        """Presses keys in turn; a key given with Keys.SHIFT or Keys.ALT
        before it is pressed with that modifier held."""
        for key in keys:
            actions = ActionChains(self.driver)
            if len(key) == 2 and key[0] in (Keys.SHIFT, Keys.ALT):
                actions.key_down(key[0]).send_keys(key[1]).key_up(key[0])
            else:
                actions.send_keys(key)
            actions.perform()
            time.sleep(0.03)

    def screenshot(self, path):
        """What the screen shows. WebKitGTK's driver leaves pictures and the
        top layer (an open dialog) out of its own screenshots, so in WebKit,
        which runs on an X display, the display is taken."""
        if isinstance(self.driver, webdriver.WebKitGTK):
            time.sleep(0.5)  # the browser's own frames reach the display a moment after the page's
            subprocess.run(["import", "-window", "root", path], check=True)
        else:
            self.driver.save_screenshot(path)

    def click_at(self, x, y):
        """A click of the mouse at a point of the page, whatever is there."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y))
        actions.pointer_action.click()
        actions.perform()

    def focused(self):
        return self.script("return document.activeElement && document.activeElement.id")

    def box(self):
        """The open box: (title, text), or None."""
        return self.script("var d = document.getElementById('message');"
                           " return d && d.open ? [document.getElementById('message-title').textContent,"
                           " document.getElementById('message-text').textContent] : null;")

    def rect(self, element_id):
        """An element's border box in CSS pixels of the page, unscaled."""
        return self.script("var r = document.getElementById(arguments[0]).getBoundingClientRect();"
                           " var s = Number(document.getElementById('stage').dataset.scale || 1);"
                           " return [r.left / s, r.top / s, r.width / s, r.height / s];", element_id)

    def read_boxes(self, count, dismiss):
        """Reads the `count` boxes of a command in turn, each dismissed by
        `dismiss(i)`; returns their texts, having checked that each is
        titled, that each opens only after the one before has closed, and
        that none follows the last."""
        seen = []
        for i in range(count):
            shown = i + 1
            wait_until(lambda: self.opened() >= shown and self.box(), 5, "box %d (seen %r)" % (shown, seen))
            title, text = self.box()
            assert title == BOX_TITLE, "box %d is titled %r" % (shown, title)
            assert self.opened() == shown, "box %d opened before box %d closed" % (self.opened(), shown)
            seen.append(text)
            dismiss(i)
            wait_until(lambda: self.opened() > shown or not self.box(), 5, "box %d to close" % shown)
        time.sleep(0.2)
        assert self.box() is None and self.opened() == count, \
            "%d boxes opened; a box after the last: %r (seen %r)" % (self.opened(), self.box(), seen)
        self.script("window.IonvaleBoxesShown = 0;")
        return seen

    def opened(self):
        """How many boxes have opened since the last command's were read."""
        return self.script("return window.IonvaleBoxesShown")

    def dismiss_with(self, way):
        if way == "OK":
            self.driver.find_element("id", "message-ok").click()
        elif way == "Return":
            self.keys(Keys.RETURN)
        elif way == "Space":
            self.keys(Keys.SPACE)
        elif way == "Escape":
            self.keys(Keys.ESCAPE)
