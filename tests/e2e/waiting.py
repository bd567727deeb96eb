"""Waiting for what a test expects, on a loaded machine too."""

import time


def wait_until(condition, timeout=5.0, what="a condition"):
    """The first true result of `condition`, asked every 20 ms; fails after
    `timeout` seconds, naming `what` was waited for."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.02)
    raise AssertionError("timed out waiting for " + what)
