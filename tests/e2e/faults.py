"""The program's start when the desktop misbehaves: buses that hang or are
missing, a display system that cannot start, odd scale factors, a screen of
too few colours. Each case runs in an X server of its own, and reports the
time to the window, or the exit status, and what the program said.

Usage: faults.py PROGRAM
"""

import contextlib
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from desktop import (BOX_TITLE, FERRIC_IN_WINDOW, MAIN_TITLE, end, main, run, visible_windows, wait_until, window_rect,
                     xdotool)

program_path = sys.argv[1]
NORMAL_START = 2.5     # seconds; a start takes well under one here
BUS_DAEMON = "/usr/bin/dbus-daemon"
A11Y_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class XServer:
    """Xvfb on a free display. It never resets: by default an X server
    resets when its last client leaves (here a bus launcher that looked at
    the display), and a program connecting in that moment finds no display.
    Where it cannot start it is tried again, and what it said is reported
    where it never starts."""

    def __init__(self, depth=24):
        said = ""
        for _ in range(3):
            read, write = os.pipe()
            log = tempfile.TemporaryFile("w+")
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x%d" % depth, "-nolisten", "tcp", "-noreset"],
                pass_fds=[write], stdout=subprocess.DEVNULL, stderr=log)
            os.close(write)
            with os.fdopen(read) as number:
                found = number.readline().strip()
            if found:
                self.display = ":" + found
                log.close()
                return
            self.process.wait()
            log.seek(0)
            said = log.read()
            log.close()
            time.sleep(0.5)
        raise AssertionError("Xvfb did not start: " + said.strip()[-500:])

    def stop(self):
        end(self.process)


class FakeBus:
    """A Unix socket that accepts connections; `handshake` answers the
    authentication as a bus would, then nothing more is ever answered."""

    def __init__(self, folder, handshake):
        self.path = os.path.join(folder, "fake-bus")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        self.server.listen(8)
        self.handshake = handshake
        self.clients = []
        threading.Thread(target=self.serve, daemon=True).start()

    def address(self):
        return "unix:path=" + self.path

    def serve(self):
        while True:
            try:
                client, _ = self.server.accept()
            except OSError:
                return
            self.clients.append(client)
            if self.handshake:
                threading.Thread(target=self.answer, args=(client,), daemon=True).start()

    def answer(self, client):
        pending = b""
        try:
            while True:
                data = client.recv(4096)
                if not data:
                    return
                pending += data
                while b"\r\n" in pending:
                    line, pending = pending.split(b"\r\n", 1)
                    line = line.lstrip(b"\0")
                    if line.startswith(b"AUTH"):
                        client.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")
                    elif line.startswith(b"NEGOTIATE_UNIX_FD"):
                        client.sendall(b"AGREE_UNIX_FD\r\n")
                    # After BEGIN: read on, and never reply.
        except OSError:
            return

    def stop(self):
        self.server.close()
        for client in self.clients:
            client.close()


class FullQueue:
    """A Unix socket whose queue of connections waiting to be accepted is
    full: a new connection can be neither made nor refused."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "full-bus")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        self.server.listen(0)
        self.waiting = []
        while True:
            client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            client.setblocking(False)
            try:
                client.connect(self.path)
            except BlockingIOError:
                client.close()
                break
            self.waiting.append(client)

    def stop(self):
        for client in self.waiting:
            client.close()
        self.server.close()


# A session bus over TCP, as thin-client set-ups run it; `anonymous` lets
# anyone in, otherwise a client logs in with a cookie from its home folder.
TCP_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>tcp:host=127.0.0.1,bind=127.0.0.1,port=0</listen>
  %s
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
"""


def start_bus(env, folder, config=None):
    """A real session bus, its socket in `folder` (a killed bus leaves its
    socket behind); returns its process and its address."""
    where = ["--config-file=" + config] if config else ["--session", "--address=unix:dir=" + folder]
    process = subprocess.Popen([BUS_DAEMON] + where + ["--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    return process, process.stdout.readline().strip()


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as listed:
            return [int(child) for child in listed.read().split()]
    except OSError:
        return []


class Case:
    """One start of the program in a setting; `setup(env, folder, stops)`
    prepares the setting and hands `stops` (an ExitStack) what to stop
    afterwards, as it starts each thing."""

    def __init__(self, name, setup=None, env=None, depth=24, expect_window=True, said=(), scale=1.0,
                 check=None):
        self.name, self.setup, self.env, self.depth = name, setup, env or {}, depth
        self.expect_window, self.said, self.scale, self.check = expect_window, said, scale, check


def quietly(stop):
    """A stop that reports, rather than raises, a process or socket already
    gone, so that everything after it is still stopped."""
    def run_stop():
        try:
            stop()
        except OSError as error:
            print("  (while stopping the setting: %s)" % error, flush=True)
    return run_stop


class FaultsTest(unittest.TestCase):
    def test_starts(self):
        """the start in each setting"""
        for case in cases:
            with self.subTest(case.name), contextlib.ExitStack() as stops:
                self.start_in(case, stops)

    def start_in(self, case, stops):
        # Last started, first stopped: all that a setting started, even
        # where it failed half way, and the X server and the folder whatever
        # happens.
        folder = tempfile.mkdtemp()
        stops.callback(shutil.rmtree, folder, ignore_errors=True)
        x = XServer(case.depth)
        stops.callback(quietly(x.stop))
        env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
                     "QT_SCALE_FACTOR", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            env.pop(name, None)
        runtime = os.path.join(folder, "runtime")
        home = os.path.join(folder, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home)
        env.update({"DISPLAY": x.display, "XDG_RUNTIME_DIR": runtime, "HOME": home,
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        if case.setup:
            case.setup(env, folder, stops)
        env.update(case.env)
        before = bus_processes()
        started = time.monotonic()
        program = subprocess.Popen([program_path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   text=True)
        stops.callback(quietly(program.kill))
        status = window = None
        while time.monotonic() - started < 15:
            status = program.poll()
            if status is not None:
                break
            found = visible_windows(MAIN_TITLE, x.display)
            if found:
                window = found[0]
                break
            time.sleep(0.02)
        took = time.monotonic() - started
        width = window_rect(window, x.display)[2] if window else None
        # Once up, the program still answers: a click on Ferric opens a box.
        answered = window and click_opens_box(x.display, window, case.scale)
        program.kill()
        _, err = program.communicate()
        lines = [line for line in err.splitlines() if line.strip()]
        print("  %-28s %s; stderr: %r" % (case.name, "window after %.2f s" % took if window
                                         else "exit status %s after %.2f s" % (status, took), lines), flush=True)
        if case.expect_window:
            self.assertTrue(window, "no window came up in 15 s")
            self.assertLess(took, NORMAL_START, "the window came up late")
            self.assertEqual(width, round(680 * case.scale), "the window's width in pixels")
            self.assertTrue(answered, "a click on Ferric opened no box within 3 s of the window")
        else:
            self.assertEqual(status, 1, "the program's exit status")
        if case.check:
            case.check(home, before)
        self.assertLessEqual(len(lines), 1, "the program said more than one line")
        for words in case.said:
            self.assertTrue(any(words in line for line in lines), "stderr does not say %r" % words)
        if not case.said:
            self.assertFalse(lines, "the program said something")


def click_opens_box(display, window, scale):
    x, y = (round(value * scale) for value in FERRIC_IN_WINDOW)
    xdotool("mousemove", "--window", window, x, y, "click", 1, display=display)
    try:
        return wait_until(lambda: visible_windows(BOX_TITLE, display), 3, "a box")
    except AssertionError:
        return False


def bus_processes():
    found = set()
    for name in ("dbus-launch", "dbus-daemon"):
        out = subprocess.run(["pgrep", "-x", name], capture_output=True, text=True).stdout
        found.update(int(pid) for pid in out.split())
    return found


# Settings.
def fake_bus(handshake):
    def setup(env, folder, stops):
        bus = FakeBus(folder, handshake)
        stops.callback(quietly(bus.stop))
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.address()
    return setup


def stopped_session_bus(env, folder, stops):
    bus, address = start_bus(env, folder)
    stops.callback(quietly(lambda: (bus.kill(), bus.wait())))
    os.kill(bus.pid, signal.SIGSTOP)
    env["DBUS_SESSION_BUS_ADDRESS"] = address


def healthy_session(stop_accessibility_bus, address_before=""):
    """A session bus and an accessibility bus; `address_before` goes first
    in the session bus's address list."""
    def setup(env, folder, stops):
        bus, address = start_bus(env, folder)
        stops.callback(quietly(lambda: (bus.kill(), bus.wait())))
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        launcher = subprocess.Popen([A11Y_LAUNCHER, "--launch-immediately"], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        stops.callback(quietly(lambda: (launcher.kill(), launcher.wait())))
        deadline = time.monotonic() + 5
        while not children(launcher.pid) and time.monotonic() < deadline:
            time.sleep(0.02)
        time.sleep(0.2)  # let it take its name on the session bus
        # Read after that: a helper the launcher starts first may be gone.
        daemons = children(launcher.pid)
        if not daemons:
            raise AssertionError("the accessibility bus did not start")
        # The launcher's bus daemon outlives the launcher: it is ended first.
        for pid in daemons:
            stops.callback(quietly(lambda pid=pid: kill_and_reap(pid)))
            if stop_accessibility_bus:
                os.kill(pid, signal.SIGSTOP)
        env["DBUS_SESSION_BUS_ADDRESS"] = address_before.format(folder=folder) + address
    return setup


def kill_and_reap(pid):
    """Ends a process that is not this one's child, and waits until it is gone."""
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        return
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/stat" % pid) as stat:
                if stat.read().rsplit(")", 1)[-1].split()[0] == "Z":
                    return  # its parent, the launcher, reaps it
        except FileNotFoundError:
            return  # gone
        time.sleep(0.02)


def full_queue(env, folder, stops):
    bus = FullQueue(folder)
    stops.callback(quietly(bus.stop))
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus.path


def tcp_bus(anonymous):
    def setup(env, folder, stops):
        config = os.path.join(folder, "tcp-bus.conf")
        with open(config, "w") as out:
            out.write(TCP_BUS_CONFIG % ("<auth>ANONYMOUS</auth><allow_anonymous/>" if anonymous else ""))
        bus, address = start_bus(env, folder, config)
        stops.callback(quietly(lambda: (bus.kill(), bus.wait())))
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    return setup


def nothing_left(home, before):
    time.sleep(0.5)
    left = bus_processes() - before
    if left:
        raise AssertionError("bus processes were left running: %r" % sorted(left))
    written = [os.path.join(root, name) for root, _, names in os.walk(home) for name in names]
    if written:
        raise AssertionError("files were written in HOME: %r" % written)


WITHOUT = "running without accessibility"
cases = [
    Case("healthy session", healthy_session(False)),
    Case("silent session bus", fake_bus(False), said=("the session bus", WITHOUT)),
    Case("bus hangs after handshake", fake_bus(True), said=("the session bus", WITHOUT)),
    Case("stopped session bus", stopped_session_bus, said=("the session bus", WITHOUT)),
    Case("stopped accessibility bus", healthy_session(True), said=("the accessibility bus", WITHOUT)),
    Case("no session bus", said=("no session bus", WITHOUT), check=nothing_left),
    Case("full connection queue", full_queue, said=("the session bus", WITHOUT)),
    Case("dead address, then a bus", healthy_session(False, "unix:path={folder}/no-bus;")),
    Case("bus over TCP, anyone in", tcp_bus(True)),
    Case("bus over TCP, by cookie", tcp_bus(False)),
    Case("address to start a bus", env={"DBUS_SESSION_BUS_ADDRESS": "autolaunch:"}, said=("the session bus", WITHOUT),
         check=nothing_left),
    Case("address with no socket", env={"DBUS_SESSION_BUS_ADDRESS": "unix:"}, said=("the session bus", WITHOUT)),
    Case("unknown display system", env={"QT_QPA_PLATFORM": "nonsense"}, expect_window=False,
         said=('"nonsense"', "not installed")),
    Case("Wayland without compositor", env={"QT_QPA_PLATFORM": "wayland"}, expect_window=False,
         said=('"wayland"', "could not be started")),
    Case("no display", env={"DISPLAY": ":9999"}, expect_window=False, said=("no graphical display",)),
    Case("scale factor 0", env={"QT_SCALE_FACTOR": "0"}, said=(WITHOUT,)),
    Case("scale factor -1", env={"QT_SCALE_FACTOR": "-1"}, said=(WITHOUT,)),
    Case("scale factor nan", env={"QT_SCALE_FACTOR": "nan"}, said=(WITHOUT,)),
    Case("scale factor inf", env={"QT_SCALE_FACTOR": "inf"}, said=(WITHOUT,)),
    Case("scale factor 1.5", env={"QT_SCALE_FACTOR": "1.5"}, said=(WITHOUT,), scale=1.5),
    Case("8-bit screen", depth=8, expect_window=False, said=("8 bits a pixel",)),
]

sys.exit(main(FaultsTest))
