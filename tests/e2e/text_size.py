"""A desktop's text size changed while the program runs: Xfce's and LXDE's
DPI settings and GNOME's Large Text on X11 send a new Xft/DPI over
XSETTINGS (here from xsettingsd), which changes the screen's pixel ratio.
The window takes the size it would have had if started at that ratio, a
click on Ferric where the layout puts it at that size opens its boxes, and
back at the first ratio the window looks exactly as it did.

Usage: text_size.py PROGRAM (in a desktop session of its own)
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop import FERRIC_IN_WINDOW, SessionTest, main, run, wait_until, window_rect
from expected import FERRIC

program_path = sys.argv[1]
WIDTH = 680               # the window's width in pixels at 96 dots an inch


class Settings:
    """xsettingsd, telling the desktop's settings to the display."""

    def __init__(self, dpi):
        self.file = tempfile.NamedTemporaryFile("w", suffix=".conf")
        self.log = tempfile.TemporaryFile("w+")
        self.write(dpi)
        self.process = subprocess.Popen(["xsettingsd", "-c", self.file.name], stdout=subprocess.DEVNULL,
                                        stderr=self.log)
        # The program reads the settings only where a manager is there when it starts.
        wait_until(self.serving, 10, "xsettingsd to take the display's settings")

    def serving(self):
        self.log.seek(0)
        return "Took ownership of selection" in self.log.read()

    def write(self, dpi):
        self.file.seek(0)
        self.file.truncate()
        self.file.write("Xft/DPI %d\n" % (dpi * 1024))
        self.file.flush()

    def change(self, dpi):
        self.write(dpi)
        self.process.send_signal(signal.SIGHUP)

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.file.close()
        self.log.close()


def ferric_opens_its_boxes(program, scale):
    x, y, _, _ = window_rect(program.window)
    program.click_at(x + round(FERRIC_IN_WINDOW[0] * scale), y + round(FERRIC_IN_WINDOW[1] * scale))
    box, text = program.next_box()
    seen = [text]
    for _ in range(2):
        box, text = program.answer(box)
        seen.append(text)
    program.answer_last()
    if seen != FERRIC:
        raise AssertionError("Ferric's boxes said %r" % seen)


def window_image(program, path):
    time.sleep(0.5)  # let the last repaint land
    run("import", "-window", str(program.window), path)


class TextSizeTest(SessionTest):
    def test_text_size_changed_while_running(self):
        """text size changed while running"""
        settings = Settings(96)
        self.addCleanup(settings.stop)
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        program = self.start(program_path)
        for step, (dpi, scale) in enumerate(((96, 1.0), (120, 1.25), (96, 1.0))):
            if step:
                settings.change(dpi)
            wanted = round(WIDTH * scale)
            try:
                wait_until(lambda: window_rect(program.window)[2] == wanted, 5, "width")
            except AssertionError:
                raise AssertionError("at %d dots an inch the window is %d pixels wide, not %d"
                                     % (dpi, window_rect(program.window)[2], wanted)) from None
            time.sleep(0.5)
            ferric_opens_its_boxes(program, scale)
            if step == 0:
                window_image(program, os.path.join(folder, "before.png"))
        window_image(program, os.path.join(folder, "after.png"))
        differ = subprocess.run(["compare", "-metric", "AE", os.path.join(folder, "before.png"),
                                 os.path.join(folder, "after.png"), os.path.join(folder, "difference.png")],
                                capture_output=True, text=True).stderr.strip()
        self.assertEqual(differ, "0", "back at 96 dots an inch, pixels differ from the window as it was")


sys.exit(main(TextSizeTest))
