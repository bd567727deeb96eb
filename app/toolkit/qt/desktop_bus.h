#pragma once

// A check of the desktop's message buses before the toolkit uses them.
// Qt's accessibility bridge connects to the session bus and then to the
// accessibility bus on the GUI thread, and waits without end for a bus
// that accepts a connection but never answers. This asks both buses, with
// a deadline, what Qt would ask them first.

#include <chrono>
#include <string>

namespace ionvale::toolkit {

struct BusCheck {
    // Empty where both buses answered (or there is no accessibility bus,
    // which Qt then leaves alone); otherwise what went wrong, in words.
    std::string problem;
};

// Connects to the session bus named by DBUS_SESSION_BUS_ADDRESS (or the
// session's runtime folder), says hello, asks for the accessibility bus's
// address and says hello there too, all within `budget`; returns by then
// even where a connection is still being made. Leaves
// DBUS_SESSION_BUS_ADDRESS set to the session bus's address as found (Qt
// finds the same bus by it); starts no bus, writes no file.
BusCheck checkDesktopBuses(std::chrono::milliseconds budget);

// Points the toolkit at a session bus that fails at once, so that it runs
// without one: no accessibility, and no bus daemon started on its behalf.
void withoutDesktopBuses();

} // namespace ionvale::toolkit
