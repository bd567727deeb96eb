"""The browser's page against a plain hand-written page of the same window
(plain.html), in headless Chromium, each run in a fresh browser with an
empty cache, alternating, both served the same way from the loopback:

- navigation to the window painted with all its buttons and the picture;
- a click on Ferric (a real input event), a second after the window is
  painted, as a pupil's comes, to its box painted;

and the bytes a 1x screen fetches before the window shows, gzipped, the
whole site gzipped, and the self-contained page. It measures; it asserts
nothing.

Usage: bench.py SITE_FOLDER SINGLE_PAGE [--runs N] [--before SITE_FOLDER]...
With --before, an earlier build's site is measured too, in the same
alternation (before1, before2... in the order given).
"""

import argparse
import functools
import gzip
import http.server
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import QuietHandler, start_browser, wait_until  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# Installed before the page's own scripts: notes when the window is painted
# whole (the frame after its 32 buttons and its picture are there), and
# when the first box is painted after a press of the mouse button.
PROBE = """
window.benchmark = {};
(function () {
  function windowDone() {
    var form = document.getElementById('Form1'), picture = document.querySelector('#Picture1 img');
    return form && getComputedStyle(form).visibility === 'visible' && picture && picture.complete &&
      document.querySelectorAll('.ion').length === 32;
  }
  function watch() {
    if (windowDone())
      requestAnimationFrame(function () { benchmark.window = performance.now(); });
    else
      requestAnimationFrame(watch);
  }
  requestAnimationFrame(watch);
  addEventListener('mousedown', function () {
    benchmark.pressed = performance.now();
    function box() {
      var dialog = document.getElementById('message');
      if (dialog && dialog.open)
        requestAnimationFrame(function () { benchmark.box = performance.now() - benchmark.pressed; });
      else
        requestAnimationFrame(box);
    }
    requestAnimationFrame(box);
  }, true);
})();
"""


class Handler(QuietHandler):
    """The site, the plain page beside it, and earlier builds' sites under
    /before1/, /before2/..."""

    before = []

    def translate_path(self, path):
        path = path.split("?")[0]
        if path == "/plain.html":
            return os.path.join(HERE, "plain.html")
        for number, folder in enumerate(self.before, 1):
            prefix = "/before%d/" % number
            if path.startswith(prefix):
                return os.path.join(folder, path[len(prefix):])
        return super().translate_path(path)


def measure(url):
    driver = start_browser("chromium")
    try:
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        driver.get(url)
        to_window = wait_until(lambda: driver.execute_script("return benchmark.window"), 20, "the window")
        # A pupil clicks a moment after the window shows, not at once.
        time.sleep(1)
        rect = driver.execute_script("var r = document.getElementById('Command27').getBoundingClientRect();"
                                     " return [r.left + r.width / 2, r.top + r.height / 2];")
        for kind in ("mousePressed", "mouseReleased"):
            driver.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": kind, "x": rect[0], "y": rect[1],
                                                                "button": "left", "clickCount": 1})
        to_box = wait_until(lambda: driver.execute_script("return benchmark.box"), 10, "the box")
        return to_window, to_box
    finally:
        driver.quit()


def gzipped(paths):
    return sum(len(gzip.compress(open(path, "rb").read(), 9)) for path in paths)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("single_page")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--before", action="append", default=[],
                        help="an earlier build's site folder, to alternate with")
    args = parser.parse_args()
    Handler.before = args.before

    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=args.site))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/" % httpd.server_address[1]
    pages = {"program": base + "index.html", "plain": base + "plain.html"}
    for number in range(1, len(args.before) + 1):
        pages["before%d" % number] = base + "before%d/index.html" % number
    results = {name: ([], []) for name in pages}
    try:
        for name, url in pages.items():
            measure(url)  # a warm-up run of each
        for run in range(args.runs):
            for name, url in pages.items():
                to_window, to_box = measure(url)
                results[name][0].append(to_window)
                results[name][1].append(to_box)
            print("run %d of %d" % (run + 1, args.runs), flush=True)
    finally:
        httpd.shutdown()

    others = [name for name in pages if name != "program"]
    print("\nms, median (min-max); the program's median over the other's")
    for index, what in enumerate(("navigation to the window", "click to the box painted")):
        program = sorted(results["program"][index])
        line = "%-26s program %6.1f (%.1f-%.1f)" % (what, statistics.median(program), program[0], program[-1])
        for name in others:
            other = sorted(results[name][index])
            line += "   %s %6.1f (%.1f-%.1f) ratio %.2f" % (name, statistics.median(other), other[0], other[-1],
                                                           statistics.median(program) / statistics.median(other))
        print(line)

    site = args.site
    first = ["index.html", "ionvale.js", "ionvale.wasm", "background.png", "ionvale.png", "ionvale-64.png"]
    everything = [os.path.join(site, name) for name in sorted(os.listdir(site))]
    print("\nbefore the window, at 1x, gzipped: %.1f KiB (%s)" % (
        gzipped(os.path.join(site, name) for name in first) / 1024, ", ".join(first)))
    print("the whole site, gzipped: %.1f KiB (%d files)" % (gzipped(everything) / 1024, len(everything)))
    print("the self-contained page: %.1f KiB, %.1f KiB gzipped" % (
        os.path.getsize(args.single_page) / 1024, gzipped([args.single_page]) / 1024))


if __name__ == "__main__":
    main()
