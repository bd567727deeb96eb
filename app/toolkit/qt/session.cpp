#include "desktop_bus.h"
#include "internal.h"
#include "startup_trace.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ionvale::toolkit {
namespace {

// The program's name: the toolkit's only argument, so that options such as
// -style or -reverse on the command line change nothing, and the name
// before each line the program says.
std::string& programName()
{
    static std::string name;
    return name;
}
int argumentCount = 1;
char* arguments[] = {nullptr, nullptr};

// Says one line on stderr, under the program's name.
void say(const QString& line)
{
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), qPrintable(line));
}

// While the toolkit starts, its messages are held back. If it cannot start
// it would abort the process; instead, say in one line what failed and exit.
QStringList& heldMessages()
{
    static QStringList messages;
    return messages;
}

// What stopped the toolkit, from what it said while it tried and its last
// word, `fatal`.
QString startupFailure(const QString& fatal)
{
    static const QRegularExpression notFound(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression notLoaded(QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    const QStringList& said = heldMessages();
    const bool noDisplay = !said.filter(QStringLiteral("could not connect to display")).isEmpty();
    if (!noDisplay) {
        for (const QString& line : said) {
            if (const auto missing = notFound.match(line); missing.hasMatch())
                return QStringLiteral("the display system \"%1\" that QT_QPA_PLATFORM asks for is not installed")
                    .arg(missing.captured(1));
            if (const auto failed = notLoaded.match(line); failed.hasMatch()) {
                // The platform's own reason comes before, as in "Failed to
                // create wl_display (No such file or directory)".
                const qsizetype at = said.indexOf(line);
                const QString reason = at > 0 ? said[at - 1] : QString();
                return QStringLiteral("the display system \"%1\" could not be started%2")
                    .arg(failed.captured(1), reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
            }
        }
    }
    if (noDisplay || fatal.contains(QStringLiteral("no Qt platform plugin could be initialized")))
        return QStringLiteral("no graphical display was found (is DISPLAY or WAYLAND_DISPLAY set?)");
    return QStringLiteral("the toolkit could not start: ") + fatal.section(QLatin1Char('\n'), 0, 0);
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        say(startupFailure(message));
        std::_Exit(1);
    }
    heldMessages().append(qFormatLogMessage(type, context, message));
}

// A scale factor that is zero, negative or not a number would leave no
// window to see; the toolkit ignores such a factor only where it is not a
// number at all. Ignore all of them alike.
void ignoreUnusableScaleFactor()
{
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    bool isNumber = false;
    const double factor = value.toDouble(&isNumber);
    if (!value.isEmpty() && !(isNumber && std::isfinite(factor) && factor > 0))
        qunsetenv("QT_SCALE_FACTOR");
}

// On GNOME's Wayland session, mutter places a modal box of a Qt 6.4 Wayland
// program like any other window, away from its owner, and lets a click on
// the owner take the keyboard from the box; and every window gets Qt's own
// title bar. Through Xwayland all three are right, as they were for Qt 5
// programs, which ran there that way. So on GNOME under Wayland, where an X
// display is at hand, the program runs through it; a display system that
// the user chose with QT_QPA_PLATFORM is kept.
void preferXwaylandOnGnome()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    const bool gnome = qgetenv("XDG_CURRENT_DESKTOP").toLower().contains("gnome");
    const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland";
    if (gnome && wayland && !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
}

// The longest the desktop's buses may keep the program from starting.
constexpr std::chrono::milliseconds busBudget{400};

// The fewest bits a pixel that the window can be drawn with.
constexpr int leastColourDepth = 16;

} // namespace

struct Session::Impl {
    std::unique_ptr<QApplication> application;
};

Session::Session(std::string_view applicationName, std::string_view version, std::string_view applicationId)
    : impl_(std::make_unique<Impl>())
{
    traceStartup("session started");
    programName() = applicationName;
    arguments[0] = programName().data();
    // The menu bar belongs in the window, never in a desktop's global menu.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    ignoreUnusableScaleFactor();
    preferXwaylandOnGnome();
    // A bus that does not answer would hold the window back for good: then
    // the program runs without the buses, and so without accessibility.
    const BusCheck buses = checkDesktopBuses(busBudget);
    if (!buses.problem.empty())
        withoutDesktopBuses();

    qInstallMessageHandler(startupMessageHandler);
    impl_->application = std::make_unique<QApplication>(argumentCount, arguments);
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::as_const(heldMessages()))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldMessages().clear();

    // Below 16 bits a pixel the toolkit draws nothing but black.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < leastColourDepth) {
        say(QStringLiteral("the screen shows %1 bits a pixel; the program needs at least %2")
                .arg(screen->depth())
                .arg(leastColourDepth));
        std::_Exit(1);
    }
    if (!buses.problem.empty())
        say(toQString(buses.problem) + QStringLiteral("; running without accessibility"));

    QApplication::setApplicationName(toQString(applicationName));
    QApplication::setApplicationVersion(toQString(version));
    // Wayland compositors find the launcher entry, and so the icon, by it.
    QGuiApplication::setDesktopFileName(toQString(applicationId));
    traceStartup("application object");
}

Session::~Session() = default;

int Session::run()
{
    return QApplication::exec();
}

} // namespace ionvale::toolkit
