#!/usr/bin/env bash
# The program on Wayland: under a headless Weston (with-weston starts it) its
# window comes up, with its title and the desktop file name that compositors
# use to find its icon, and nothing is said on stderr.
# Usage: with-weston wayland.sh PROGRAM
set -u
program=$1
stderr=$(mktemp)
trap 'rm -f "$stderr"' EXIT

# Protocol lines (WAYLAND_DEBUG) start with a time stamp in brackets (an
# object is written wl_surface@7 before libwayland 1.23, wl_surface#7 after), and
# the bus daemon says what it says; any other line on stderr is a warning.
# In a session bus of its own, as a desktop session has one.
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client dbus-run-session -- timeout 3 "$program" 2>"$stderr" >/dev/null
source "$(dirname "$0")/checks.sh"
grep -q 'set_title("Ionvale,1st Edition")' "$stderr" || fail "no window titled Ionvale,1st Edition"
grep -q 'set_app_id("org.ionvale.Ionvale")' "$stderr" || fail "the window does not name its desktop file"
grep -q 'ack_configure' "$stderr" && grep -q 'wl_surface[@#][0-9]*\.attach(wl_buffer' "$stderr" \
    || fail "the window was never configured and drawn"
warnings=$(grep -v -e '^\[' -e '^dbus-daemon\[' "$stderr")
[ -z "$warnings" ] || fail "the program said on stderr: $warnings"

finish "wayland: all passed"
