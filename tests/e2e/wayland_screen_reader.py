"""A screen reader's path on Wayland, as on Debian's GNOME desktop: under a
headless Weston, with the session's bus and the accessibility bus, Ferric
is found and pressed over AT-SPI and its three boxes heard and answered
through their OK buttons' actions; then Credits on the menu bar, two boxes.

Usage: wayland_screen_reader.py PROGRAM (in a desktop session of its own)
"""

import os
import subprocess
import sys

from desktop import Atspi, Program, expect, press, run_tests, wait_until

program_path = sys.argv[1]
# Weston and the program under the sanitizers start slowly on a busy
# two-core machine; these are limits, not expectations.
START = 30
FIND = 15


def start_weston():
    runtime = os.environ["XDG_RUNTIME_DIR"]
    socket = "ionvale-wayland-%d" % os.getpid()
    log = open(os.path.join(runtime, "weston.log"), "w")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0"],
                              stdout=log, stderr=subprocess.STDOUT)
    wait_until(lambda: os.path.exists(os.path.join(runtime, socket)), START, "Weston's socket")
    return weston, socket


def on_wayland(test):
    def run_one():
        weston, socket = start_weston()
        program = None
        try:
            program = Program(program_path, env={"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": socket},
                              wayland=True, start_timeout=START)
            test(program)
        finally:
            if program is not None:
                program.stop()
            weston.kill()
            weston.wait()
    return run_one


def ferric(program):
    button = wait_until(lambda: program.find(Atspi.Role.PUSH_BUTTON, "Ferric"), FIND, "the button Ferric")
    press(button)
    heard = program.hear_boxes(3)
    expect(heard == ["Special Property:It has variable Valency", "Chemical Name:Fe", "Valency=Fe^3+"],
           "a screen reader heard %r" % heard)
    wait_until(lambda: not program.alerts(), 5, "the last box to close")


def credits(program):
    item = wait_until(lambda: program.find(Atspi.Role.MENU_ITEM, "Credits"), FIND, "Credits on the menu bar")
    press(item)
    heard = program.hear_boxes(2)
    expect(len(heard) == 2 and heard[0].startswith("Created By ") and heard[1].startswith("My E-Mail is "),
           "Credits said %r" % heard)
    wait_until(lambda: not program.alerts(), 5, "the last box to close")


sys.exit(run_tests([("Ferric on Wayland", on_wayland(ferric)), ("Credits on Wayland", on_wayland(credits))]))
