#include "desktop_bus.h"

#include <systemd/sd-bus.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace ionvale::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

struct CloseBus {
    void operator()(sd_bus* bus) const { sd_bus_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, CloseBus>;

struct ReleaseMessage {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, ReleaseMessage>;

// Microseconds left until `deadline`; none once it has passed.
std::uint64_t microsecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<std::uint64_t>(left) : 0;
}

// The entries of a D-Bus address list that are connected to without
// starting anything: unix: and tcp: sockets. Any other kind is left out:
// autolaunch: would start a bus, unixexec: would run a program. (sd-bus
// walks a list by itself, but it runs unixexec: entries, and tells no
// entry's failure from another's; so the list is walked here, one entry
// given to sd-bus at a time.)
std::vector<std::string> socketEntries(std::string_view addresses)
{
    std::vector<std::string> entries;
    while (!addresses.empty()) {
        const std::size_t end = addresses.find(';');
        const std::string_view entry = addresses.substr(0, end);
        if (entry.starts_with("unix:") || entry.starts_with("tcp:"))
            entries.emplace_back(entry);
        addresses = end == std::string_view::npos ? std::string_view() : addresses.substr(end + 1);
    }
    return entries;
}

// A connection to one bus, logged in and greeted, or why there is none.
struct Greeting {
    Bus bus;
    std::string problem;
    // The connection failed at once, so the next address may be tried.
    bool unreachable = false;
    // A bus over TCP answered, but refused this check's authentication
    // mechanism (EXTERNAL, or ANONYMOUS): the toolkit's bus library also
    // has DBUS_COOKIE_SHA1, which this check has not.
    bool answeredOverTcp = false;
};

// Connects to one address entry, authenticates and says hello, as every
// client must first. A call's own timeout does not cover the
// authentication, so each step is driven here up to the deadline.
Greeting greet(const std::string& entry, Clock::time_point deadline)
{
    sd_bus* opened = nullptr;
    int result = sd_bus_new(&opened);
    Bus bus(opened);
    if (result >= 0)
        result = sd_bus_set_address(opened, entry.c_str());
    if (result >= 0)
        result = sd_bus_set_bus_client(opened, 1);
    // Over TCP the bus cannot know this user from the socket; it may let
    // anyone in (the ANONYMOUS mechanism).
    const bool overTcp = entry.starts_with("tcp:");
    if (result >= 0 && overTcp)
        result = sd_bus_set_anonymous(opened, 1);
    if (result >= 0)
        result = sd_bus_start(opened);
    if (result < 0)
        return {nullptr, std::string("cannot be reached (") + std::strerror(-result) + ")", true};

    while ((result = sd_bus_is_ready(opened)) == 0) {
        result = sd_bus_process(opened, nullptr);
        if (result == 0) {
            const std::uint64_t left = microsecondsLeft(deadline);
            if (left == 0)
                return {nullptr, "does not answer"};
            result = sd_bus_wait(opened, left);
        }
        if (result < 0)
            break;
    }
    switch (result > 0 ? 0 : -result) {
    case 0:
        return {std::move(bus), {}};
    case ECONNREFUSED:
    case ENOENT:
    case EAGAIN:  // the bus's queue of connections is full
        return {nullptr, std::string("cannot be reached (") + std::strerror(-result) + ")", true};
    case EPERM:
    case EACCES:
        return {nullptr, "refused this user", false, overTcp};
    case ECONNRESET:
    case EPIPE:
    case ENOTCONN:
        return {nullptr, "closed the connection", false, overTcp};
    default:
        return {nullptr, "refused the connection"};
    }
}

// Greets the first bus of an address list that can be reached, as the
// toolkit's bus library would connect to it.
Greeting greetFirst(std::string_view addresses, Clock::time_point deadline)
{
    Greeting greeting{nullptr, "has an address that names no socket"};
    for (const std::string& entry : socketEntries(addresses)) {
        greeting = greet(entry, deadline);
        if (!greeting.unreachable)
            break;
    }
    return greeting;
}

// Calls a method with no argument or one string, within the deadline;
// returns the reply, or nothing where the bus answered with an error or
// did not answer in time (then `timedOut` is set).
Message call(sd_bus* bus, const char* destination, const char* path, const char* interface,
             const char* member, const char* argument, Clock::time_point deadline, bool& timedOut)
{
    timedOut = false;
    sd_bus_message* made = nullptr;
    int result = sd_bus_message_new_method_call(bus, &made, destination, path, interface, member);
    const Message message(made);
    if (result >= 0 && argument)
        result = sd_bus_message_append(made, "s", argument);
    if (result < 0)
        return nullptr;
    const std::uint64_t left = microsecondsLeft(deadline);
    if (left == 0) {
        timedOut = true;
        return nullptr;
    }
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    result = sd_bus_call(bus, made, left, &error, &reply);
    sd_bus_error_free(&error);
    timedOut = result == -ETIMEDOUT;
    return Message(result >= 0 ? reply : nullptr);
}

constexpr const char* busName = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";

} // namespace

BusCheck checkDesktopBuses(std::chrono::milliseconds budget)
{
    const Clock::time_point deadline = Clock::now() + budget;
    std::string address;
    if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set && *set) {
        address = set;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        // Where the address is not set, the session's bus is found here.
        // (sd_bus_open_user() would find it too, but it also takes an
        // address that is set as it is, unixexec: entries included, and
        // connects at once, before the deadline can be kept.)
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            address = "unix:path=" + socket;
    }
    if (address.empty())
        return {"there is no session bus"};

    const Greeting session = greetFirst(address, deadline);
    if (session.answeredOverTcp)
        return {};  // it answers: the toolkit logs in its own way
    if (!session.bus)
        return {"the session bus " + session.problem};
    // As the toolkit does, look for the accessibility bus only where it
    // runs already; asking for it would start it.
    bool timedOut = false;
    const Message running = call(session.bus.get(), busName, busPath, busName, "NameHasOwner", "org.a11y.Bus",
                                 deadline, timedOut);
    int hasOwner = 0;
    if (!running || sd_bus_message_read(running.get(), "b", &hasOwner) < 0)
        return {"the session bus does not answer"};
    if (!hasOwner)
        return {};
    const Message reply =
        call(session.bus.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr, deadline,
             timedOut);
    const char* accessibilityAddress = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "s", &accessibilityAddress) < 0 || !*accessibilityAddress) {
        // No accessibility bus: the toolkit does without, at once.
        return timedOut ? BusCheck{"the session bus does not answer"} : BusCheck{};
    }
    if (const Greeting accessibility = greetFirst(accessibilityAddress, deadline); !accessibility.bus)
        return {"the accessibility bus " + accessibility.problem};
    return {};
}

void withoutDesktopBuses()
{
    // A path below a file: connecting fails at once, and with an address
    // set, the bus library starts no bus of its own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
}

} // namespace ionvale::toolkit
