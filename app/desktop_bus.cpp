/*
 * Probes the desktop's D-Bus session bus and, where it already runs, the accessibility bus, all
 * within one time budget, so the caller learns whether either would stall or refuse.
 * checkDesktopBuses finds the session address in the environment or the runtime directory. greet
 * opens a BusConnection (a socket, SASL EXTERNAL, then BEGIN) and sends Hello. The session bus is
 * then asked whether the accessibility bus has an owner and for its address, which is greeted the
 * same way. Each blocking step goes through send and receive, which poll only until the
 * connection's deadline and set timedOut_ once it passes; an empty problem string means no
 * problem.
 */
#include "desktop_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace ionvale::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

// A connection to a bus, with every wait bounded by one deadline.
class BusConnection {
public:
    // The deadline is absolute, and checkDesktopBuses gives both connections the same one, so
    // their waits together never exceed the budget.
    explicit BusConnection(Clock::time_point deadline) : deadline_(deadline) {}
    ~BusConnection()
    {
        // fd_ stays -1 until open's socket call succeeds; a socket whose connect failed is still
        // closed here.
        if (fd_ >= 0)
            ::close(fd_);
    }
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // Connects to a unix: address and authenticates as this user.
    // Returns an empty string, or what went wrong.
    std::string open(std::string_view address);

    // Sends a method call with no argument or one string; returns its
    // reply's body, or nothing where the bus did not answer in time or
    // answered with an error.
    std::optional<std::string> call(std::string_view destination, std::string_view path,
                                    std::string_view interface, std::string_view member,
                                    std::optional<std::string_view> argument = std::nullopt);
    // Once set by wait, it is never cleared, so callers can tell a bus that did not answer from
    // one that refused or closed.
    bool timedOut() const { return timedOut_; }
    // Whether the last reply was written big-endian.
    bool bigEndian() const { return bigEndian_; }

private:
    // Polls for `events` until the deadline; false on timeout or on a poll error.
    bool wait(short events);
    bool send(std::string_view data);
    bool receive(char* data, std::size_t size);

    Clock::time_point deadline_;
    int fd_ = -1;
    // Incremented before each call, so the first message carries serial 1; replies are matched
    // against it.
    std::uint32_t serial_ = 0;
    bool timedOut_ = false;
    // Set only when call returns a reply body, for reading that body's numbers.
    bool bigEndian_ = false;
};

// The value of `key` in the first unix: entry of a D-Bus address such as
// "unix:path=/run/user/1000/bus" or "unix:abstract=/tmp/dbus-x,guid=...",
// with %-escapes undone; `abstract` tells which it was.
std::optional<std::string> socketName(std::string_view address, bool& abstract)
{
    // Entries are separated by ';' and taken in order, e.g. "tcp:host=x;unix:path=/a" gives "/a";
    // a unix: entry with neither key falls through to the next entry.
    while (!address.empty()) {
        const std::size_t end = address.find(';');
        std::string_view entry = address.substr(0, end);
        // With no ';' left, the address becomes empty and the loop ends.
        address = end == std::string_view::npos ? std::string_view() : address.substr(end + 1);
        if (!entry.starts_with("unix:"))
            continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const std::size_t comma = entry.find(',');
            const std::string_view pair = entry.substr(0, comma);
            entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = pair.substr(0, equals);
            if (key != "path" && key != "abstract")
                continue;
            abstract = key == "abstract";
            std::string value;
            const std::string_view escaped = pair.substr(equals + 1);
            for (std::size_t i = 0; i < escaped.size(); ++i) {
                // "%2f" becomes '/', parsed as two hex digits; a '%' with fewer than two
                // characters after it is copied as is.
                if (escaped[i] == '%' && i + 2 < escaped.size()) {
                    value += static_cast<char>(std::strtol(std::string(escaped.substr(i + 1, 2)).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    value += escaped[i];
                }
            }
            return value;
        }
    }
    return std::nullopt;
}

// Writes little-endian, matching the 'l' that call puts in every header: 0x0102 becomes bytes 02
// 01 00 00.
void put32(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

// Pads with zero bytes up to the next multiple of `to`; a size already on a multiple gets nothing.
void align(std::string& out, std::size_t to)
{
    while (out.size() % to)
        out += '\0';
}

// Reads four bytes at `at` in the given order, or 0 where they do not all fit: bytes 01 00 00 00
// give 1 little-endian and 0x01000000 big-endian.
std::uint32_t get32(std::string_view data, std::size_t at, bool bigEndian)
{
    if (at + 4 > data.size())
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<std::uint8_t>(data[at + static_cast<std::size_t>(bigEndian ? i : 3 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

std::string BusConnection::open(std::string_view address)
{
    bool abstract = false;
    const std::optional<std::string> name = socketName(address, abstract);
    // An address with no unix: entry counts as no problem.
    if (!name)
        return {};  // not a local socket: nothing here can check it
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // An abstract name starts with a NUL byte in sun_path; the zeroed struct already holds it, so
    // the name is copied one byte later.
    const std::size_t offset = abstract ? 1 : 0;
    // The check is >= so a path name keeps room for its terminating NUL.
    if (name->size() + offset >= sizeof where.sun_path)
        return "has an address that is too long";
    std::memcpy(where.sun_path + offset, name->data(), name->size());
    // A path's length counts its terminating NUL; an abstract name counts only its bytes, since
    // any more would become part of the name. "/run/user/1000/bus" (18 characters) gives the
    // offset plus 19.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name->size()
                                               + (abstract ? 0 : 1));
    // Non-blocking, so connect, send and recv return at once and every wait goes through the
    // deadline.
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0)
        return "cannot be reached (no socket could be made)";
    // A non-blocking connect may still be in progress; the first send then waits until the socket
    // is writable.
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&where), length) != 0
        && !(errno == EINPROGRESS || errno == EAGAIN))
        return std::string("cannot be reached (") + std::strerror(errno) + ")";

    // SASL: EXTERNAL, naming this user's id in hexadecimal digits.
    std::string hello("\0AUTH EXTERNAL ", 15);
    // Each decimal digit of the user id is written as the two hex digits of its ASCII code: uid
    // 1000 gives "31303030".
    for (char digit : std::to_string(::getuid())) {
        static constexpr char hex[] = "0123456789abcdef";
        hello += hex[static_cast<unsigned char>(digit) >> 4];
        hello += hex[static_cast<unsigned char>(digit) & 0xf];
    }
    hello += "\r\n";
    if (!send(hello))
        return "does not answer";
    std::string line;
    char c = 0;
    // One byte at a time, so nothing past the server's line is consumed; at most 512 bytes are
    // read.
    while (line.size() < 512 && !line.ends_with("\r\n")) {
        if (!receive(&c, 1))
            return timedOut_ ? "does not answer" : "closed the connection";
        line += c;
    }
    // Success is "OK" followed by the server's id; any other line, including 512 bytes without
    // CRLF, is a refusal.
    if (!line.starts_with("OK "))
        return "refused this user";
    // BEGIN ends authentication; from here the socket carries messages.
    return send("BEGIN\r\n") ? std::string() : "does not answer";
}

std::optional<std::string> BusConnection::call(std::string_view destination, std::string_view path,
                                               std::string_view interface, std::string_view member,
                                               std::optional<std::string_view> argument)
{
    const std::uint32_t serial = ++serial_;
    std::string fields;
    // Each header field starts on an 8-byte boundary: code, signature length 1, type, NUL, then a
    // 4-byte length, the bytes and a NUL. For member "Hello" that is 4 + 4 + 5 + 1 = 14 bytes.
    const auto field = [&fields](char code, char type, std::string_view value) {
        align(fields, 8);
        fields += code;
        fields += '\1';
        fields += type;
        fields += '\0';
        put32(fields, static_cast<std::uint32_t>(value.size()));
        fields.append(value);
        fields += '\0';
    };
    // D-Bus field codes: 1 path, 2 interface, 3 member, 6 destination.
    field(1, 'o', path);
    field(2, 's', interface);
    field(3, 's', member);
    field(6, 's', destination);
    std::string body;
    if (argument) {
        align(fields, 8);
        fields.append("\x08\x01g\0\x01s\0", 7);  // the signature: one string
        // A D-Bus string: 32-bit length, the bytes, then a NUL not counted in the length.
        put32(body, static_cast<std::uint32_t>(argument->size()));
        body.append(*argument);
        body += '\0';
    }
    std::string message("l\1\0\1", 4);  // little-endian method call, protocol 1
    // The fixed header then holds body length, serial and the fields' unpadded length; padding to
    // 8 follows the fields and precedes the body.
    put32(message, static_cast<std::uint32_t>(body.size()));
    put32(message, serial);
    put32(message, static_cast<std::uint32_t>(fields.size()));
    message += fields;
    align(message, 8);
    message += body;
    if (!send(message))
        return std::nullopt;

    // Messages until the reply: the bus may send signals first.
    for (;;) {
        // The first 16 bytes are the 12 fixed ones and the fields' length, enough to know how much
        // follows.
        std::string header(16, '\0');
        if (!receive(header.data(), header.size()))
            return std::nullopt;
        const bool bigEndian = header[0] == 'B';
        const std::uint32_t bodySize = get32(header, 4, bigEndian);
        const std::uint32_t fieldsSize = get32(header, 12, bigEndian);
        // Caps what is allocated before reading: a body over 1 MiB or fields over 64 KiB end the
        // call with no reply.
        if (bodySize > (1u << 20) || fieldsSize > (1u << 16))
            return std::nullopt;
        const std::size_t fieldsEnd = 16 + fieldsSize;
        // The body starts at the next multiple of 8: fieldsSize 61 gives fieldsEnd 77, bodyStart
        // 80, and 64 + bodySize bytes still to read.
        const std::size_t bodyStart = (fieldsEnd + 7) / 8 * 8;
        std::string rest(bodyStart - 16 + bodySize, '\0');
        if (!receive(rest.data(), rest.size()))
            return std::nullopt;
        const std::string whole = header + rest;
        // The header fields: find the serial this message replies to.
        std::uint32_t replyTo = 0;
        std::size_t at = 16;
        // Each field is skipped by its type: a signature ('g') is a length byte, characters and
        // NUL; 's' and 'o' are 4-aligned strings; anything else is read as one 4-byte value, of
        // which code 5 is the serial replied to.
        while (at < fieldsEnd) {
            at = (at + 7) / 8 * 8;
            if (at + 3 > fieldsEnd)
                break;
            const char code = whole[at];
            const std::size_t typeLength = static_cast<std::uint8_t>(whole[at + 1]);
            const char type = typeLength > 0 ? whole[at + 2] : '\0';
            at += 2 + typeLength + 1;
            if (type == 'g') {
                at += 1 + static_cast<std::uint8_t>(at < whole.size() ? whole[at] : 0) + 1;
            } else if (type == 's' || type == 'o') {
                at = (at + 3) / 4 * 4;
                at += 4 + get32(whole, at, bigEndian) + 1;
            } else {
                at = (at + 3) / 4 * 4;
                if (code == 5)
                    replyTo = get32(whole, at, bigEndian);
                at += 4;
            }
        }
        // Byte 1 is the message type: 2 a method return, 3 an error; signals and replies to other
        // serials are skipped.
        const char type = header[1];
        if (replyTo != serial || (type != 2 && type != 3))
            continue;
        if (type == 3)
            return std::nullopt;  // an error
        bigEndian_ = bigEndian;
        // The caller reads the body from offset 0, using bigEndian() for its byte order.
        return whole.substr(bodyStart);
    }
}

bool BusConnection::wait(short events)
{
    // Recomputed on every wait, so all waits share one deadline: with 150 ms of 400 spent, poll
    // waits at most 250; under a millisecond left counts as timed out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (left <= 0) {
        timedOut_ = true;
        return false;
    }
    pollfd watch{fd_, events, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(left));
    // Only poll's own timeout sets timedOut_; a poll error returns false without it.
    if (ready == 0)
        timedOut_ = true;
    return ready > 0;
}

bool BusConnection::send(std::string_view data)
{
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a peer that has closed into an error return instead of SIGPIPE.
        const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            data.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!wait(POLLOUT))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool BusConnection::receive(char* data, std::size_t size)
{
    while (size > 0) {
        // Zero means the peer closed; that and any other error fail without setting timedOut_.
        const ssize_t got = ::recv(fd_, data, size, 0);
        if (got > 0) {
            data += got;
            size -= static_cast<std::size_t>(got);
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!wait(POLLIN))
                return false;
        } else {
            return false;  // closed, or failed
        }
    }
    return true;
}

// The bus daemon's own name and object path, used as destination, path and interface.
constexpr std::string_view busName = "org.freedesktop.DBus";
constexpr std::string_view busPath = "/org/freedesktop/DBus";

// Opens a bus and says hello, as every client must first.
std::string greet(BusConnection& bus, std::string_view address)
{
    if (std::string problem = bus.open(address); !problem.empty())
        return problem;
    // Only whether a reply came matters; its body, the connection's unique name, is not read.
    if (!bus.call(busName, busPath, busName, "Hello"))
        return bus.timedOut() ? "does not answer" : "refused the connection";
    return {};
}

} // namespace

BusCheck checkDesktopBuses(std::chrono::milliseconds budget)
{
    // One deadline for both buses, so the whole check fits in `budget`.
    const Clock::time_point deadline = Clock::now() + budget;
    std::string address;
    // An empty value counts as unset.
    if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set && *set) {
        address = set;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        // Where the address is not set, the session's bus is found here.
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info {};
        // Used only where a socket already exists there.
        if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            address = "unix:path=" + socket;
    }
    if (address.empty())
        return {"there is no session bus"};

    BusConnection session(deadline);
    if (std::string problem = greet(session, address); !problem.empty())
        return {"the session bus " + problem};
    // As the toolkit does, look for the accessibility bus only where it
    // runs already; asking for it would start it.
    const std::optional<std::string> running =
        session.call(busName, busPath, busName, "NameHasOwner", "org.a11y.Bus");
    if (!running)
        return {"the session bus does not answer"};
    // NameHasOwner's body is one boolean, a 4-byte number; zero means no accessibility bus is
    // running, which is no problem.
    if (get32(*running, 0, session.bigEndian()) == 0)
        return {};
    const std::optional<std::string> reply =
        session.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    if (!reply) {
        // No accessibility bus: the toolkit does without, at once.
        return session.timedOut() ? BusCheck{"the session bus does not answer"} : BusCheck{};
    }
    const std::uint32_t length = get32(*reply, 0, session.bigEndian());
    // GetAddress's body is a string; an empty or truncated one is taken as no accessibility bus.
    if (length == 0 || 4 + length > reply->size())
        return {};
    BusConnection accessibility(deadline);
    // substr(4, length) takes the address without its length or trailing NUL.
    if (std::string problem = greet(accessibility, reply->substr(4, length)); !problem.empty())
        return {"the accessibility bus " + problem};
    return {};
}

void withoutDesktopBuses()
{
    // A path below a file: connecting fails at once, and with an address
    // set, the bus library starts no bus of its own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
}

} // namespace ionvale::toolkit
