#include "desktop_bus.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace ionvale::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

// The check speaks through libdbus, the library Qt's own bus connections
// use: what it runs of it, Qt runs again moments later, so the check costs
// no memory of its own.

struct CloseConnection {
    void operator()(DBusConnection* connection) const
    {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using Connection = std::unique_ptr<DBusConnection, CloseConnection>;

struct ReleaseMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, ReleaseMessage>;

struct Error {
    DBusError error;
    Error() { dbus_error_init(&error); }
    ~Error() { dbus_error_free(&error); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    std::string said() const { return dbus_error_is_set(&error) ? error.message : "no reason given"; }
};

// Milliseconds left until `deadline`; none once it has passed.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The entries of a D-Bus address list that are connected to without
// starting anything: unix:, tcp: and nonce-tcp: sockets. Any other kind is
// left out: autolaunch: would start a bus, unixexec: would run a program.
// (libdbus walks a list by itself, but it would try those too, and tells
// no entry's failure from another's; so the list is walked here, one entry
// given to libdbus at a time.)
std::vector<std::string> socketEntries(std::string_view addresses)
{
    std::vector<std::string> entries;
    while (!addresses.empty()) {
        const std::size_t end = addresses.find(';');
        const std::string_view entry = addresses.substr(0, end);
        if (entry.starts_with("unix:") || entry.starts_with("tcp:") || entry.starts_with("nonce-tcp:"))
            entries.emplace_back(entry);
        addresses = end == std::string_view::npos ? std::string_view() : addresses.substr(end + 1);
    }
    return entries;
}

constexpr const char* busName = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";

// A method's reply, or why there is none.
struct Reply {
    Message message;
    std::string problem;
    bool timedOut = false;
};

// Calls a method with no argument or one string, within the deadline. The
// first call on a connection also carries the login, which the same
// deadline covers.
Reply call(DBusConnection* connection, const char* destination, const char* path, const char* interface,
           const char* member, const char* argument, Clock::time_point deadline)
{
    const Message message(dbus_message_new_method_call(destination, path, interface, member));
    if (!message || (argument && !dbus_message_append_args(message.get(), DBUS_TYPE_STRING, &argument,
                                                           DBUS_TYPE_INVALID)))
        return {nullptr, "could not be asked (out of memory)"};
    const int left = millisecondsLeft(deadline);
    if (left == 0)
        return {nullptr, "does not answer", true};
    Error error;
    Message reply(dbus_connection_send_with_reply_and_block(connection, message.get(), left, &error.error));
    if (reply)
        return {std::move(reply), {}};
    if (millisecondsLeft(deadline) == 0)
        return {nullptr, "does not answer", true};
    if (!dbus_connection_get_is_connected(connection))
        return {nullptr, "closed the connection"};
    return {nullptr, "refused the connection (" + error.said() + ")"};
}

// A connection to one bus, logged in and greeted, or why there is none.
struct Greeting {
    Connection connection;
    std::string problem;
    // The connection failed at once, so the next address may be tried.
    bool unreachable = false;
};

// Connects to one address entry and says hello, as every client must
// first; logging in happens on the way.
Greeting greet(const std::string& entry, Clock::time_point deadline)
{
    Error error;
    Connection connection(dbus_connection_open_private(entry.c_str(), &error.error));
    if (!connection)
        return {nullptr, "cannot be reached (" + error.said() + ")", true};
    Reply hello = call(connection.get(), busName, busPath, busName, "Hello", nullptr, deadline);
    if (!hello.message)
        return {nullptr, std::move(hello.problem)};
    return {std::move(connection), {}};
}

// Greets the first bus of an address list that can be reached, as Qt
// would connect to it.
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

// Asks both buses what Qt asks first. `atAccessibilityBus` is set once the
// session bus has answered and the accessibility bus is being asked.
BusCheck askBuses(const std::string& sessionAddress, Clock::time_point deadline,
                  std::atomic<bool>& atAccessibilityBus)
{
    const Greeting session = greetFirst(sessionAddress, deadline);
    if (!session.connection)
        return {"the session bus " + session.problem};
    // As Qt does, look for the accessibility bus only where it runs
    // already; asking for it would start it.
    const Reply running = call(session.connection.get(), busName, busPath, busName, "NameHasOwner", "org.a11y.Bus",
                               deadline);
    dbus_bool_t hasOwner = false;
    if (!running.message ||
        !dbus_message_get_args(running.message.get(), nullptr, DBUS_TYPE_BOOLEAN, &hasOwner, DBUS_TYPE_INVALID))
        return {"the session bus does not answer"};
    if (!hasOwner)
        return {};
    const Reply reply = call(session.connection.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                             "GetAddress", nullptr, deadline);
    const char* accessibilityAddress = nullptr;
    if (!reply.message || !dbus_message_get_args(reply.message.get(), nullptr, DBUS_TYPE_STRING,
                                                 &accessibilityAddress, DBUS_TYPE_INVALID) ||
        !*accessibilityAddress) {
        // No accessibility bus: Qt does without, at once.
        return reply.timedOut ? BusCheck{"the session bus does not answer"} : BusCheck{};
    }
    atAccessibilityBus = true;
    if (const Greeting accessibility = greetFirst(accessibilityAddress, deadline); !accessibility.connection)
        return {"the accessibility bus " + accessibility.problem};
    return {};
}

} // namespace

BusCheck checkDesktopBuses(std::chrono::milliseconds budget)
{
    const Clock::time_point deadline = Clock::now() + budget;
    std::string address;
    if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set && *set) {
        address = set;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        // Where the address is not set, the session's bus is found here.
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            address = "unix:path=" + socket;
    }
    if (address.empty())
        return {"there is no session bus"};

    // libdbus connects to a socket with a call that waits without end while
    // the bus's queue of new connections is full (and looks up a TCP host's
    // name the same way). So the buses are asked on a thread of their own,
    // and the answer is waited for only until the deadline; a thread still
    // waiting then is left to end on its own.
    // Such a thread may still read the environment while the program goes
    // on. Beside a reader, replacing a variable that is set is safe, adding
    // one is not (the list of variables may move): so the address is set
    // here as it was found, and running without the buses only replaces it.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    auto atAccessibilityBus = std::make_shared<std::atomic<bool>>(false);
    std::promise<BusCheck> promise;
    std::future<BusCheck> answer = promise.get_future();
    try {
        std::thread([promise = std::move(promise), address, deadline, atAccessibilityBus]() mutable {
            promise.set_value(askBuses(address, deadline, *atAccessibilityBus));
        }).detach();
    } catch (const std::system_error& error) {
        return {std::string("the buses could not be asked (") + error.what() + ")"};
    }
    if (answer.wait_until(deadline) == std::future_status::ready)
        return answer.get();
    return {*atAccessibilityBus ? "the accessibility bus does not answer" : "the session bus does not answer"};
}

void withoutDesktopBuses()
{
    // A path below a file: connecting fails at once, and with an address
    // set, the bus library starts no bus of its own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
}

} // namespace ionvale::toolkit
