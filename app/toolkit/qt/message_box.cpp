#include "startup_trace.h"
#include "window_impl.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <chrono>

namespace ionvale::toolkit {
namespace {

// How long after the window is shown the first box is built in advance:
// well after the window's first paint and the window manager's activating
// it, whose repaint idle work would otherwise delay, and before a pupil has
// found a button to click.
constexpr std::chrono::milliseconds firstBoxDelay{300};

// A box stays within reach of the mouse and the keyboard while it is open.
//
// It is never put away. Minimized, it takes its window with it (window
// managers minimize a window with its boxes), and a desktop without a
// taskbar cannot bring the two back; so a box that is minimized comes back
// at once, and its window with it.
//
// It keeps the keyboard. Where a click on the window beside the box makes
// the window active (labwc, and any window manager that does not know the
// box is modal), Return and Escape would go to a window that ignores them
// until the box itself is clicked; so whenever another of the program's
// windows becomes active while the box is open, the box asks to be active
// again. On Wayland that goes through the activation protocol, with the
// click as the reason.
class KeptInView : public QObject {
public:
    explicit KeptInView(QWidget* box) : QObject(box)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [box](QWindow* active) {
            if (!active || !box->isVisible() || active == box->windowHandle())
                return;
            QTimer::singleShot(0, box, [box] {
                const QWindow* now = QGuiApplication::focusWindow();
                if (box->isVisible() && now && now != box->windowHandle())
                    takeBack(box);
            });
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange && box && box->isMinimized()) {
            QTimer::singleShot(0, box, [box] {
                for (QWidget* window : {box->parentWidget(), box}) {
                    if (window && window->isMinimized())
                        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                }
                takeBack(box);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void takeBack(QWidget* box)
    {
        box->raise();
        box->activateWindow();
    }
};

// A message box as far as it can be built before its text is known: the
// title, no icon, one OK button that is the default and answers Escape,
// application-modal, owned by `owner`. Widgets only: its window is made
// when it is shown (a window made earlier would put a hidden box among
// what screen readers see, and turn the owner's controls into windows).
QMessageBox* buildBox(QWidget* owner, const QString& title)
{
    auto* box = new QMessageBox(owner);
    box->setObjectName(QStringLiteral("message"));
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    QPushButton* ok = box->addButton(QMessageBox::Ok);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    // Wide enough that a window manager shows the title whole: the title
    // as title bars draw it, mostly in bold, beside five title-bar heights
    // (the window icon, three buttons even where the box asks for one, and
    // the frame's padding), a title bar being a line of text and 8 pixels.
    // The title is measured in the box's own font with a fifth more for
    // bold (a bold face sets it about an eighth wider), rather than in a
    // bold face that the program would load for this alone. Qt itself
    // leaves only 50 pixels beside the title.
    const QFontMetrics titleMetrics(box->font());
    const int titleRoom = titleMetrics.horizontalAdvance(title) * 6 / 5 + 5 * (titleMetrics.height() + 8);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    // A title and a close control, nothing to minimize or maximize.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box->setWindowModality(Qt::ApplicationModal);
    box->installEventFilter(new KeptInView(box));
    keepSizeAcrossPixelRatios(box);
    return box;
}

#ifdef IONVALE_STARTUP_TRACE
// In the trace build: times each press reaching a window, and the stages of
// the message box that answers it.
class AnswerTracer : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool box = qobject_cast<QMessageBox*>(watched) != nullptr;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (watched->isWindowType())
                traceInput(event->type() == QEvent::KeyPress ? "key pressed" : "mouse button pressed");
            break;
        case QEvent::MouseButtonRelease:
            if (watched->isWindowType())
                traceAnswer("mouse button released");
            break;
        case QEvent::Show:
            if (box) {
                traceAnswer("box window made, about to be mapped");
                painted_ = false;
            }
            break;
        case QEvent::Paint:
            if (box && !painted_) {
                traceAnswer("box painted");
                painted_ = true;
            }
            break;
        case QEvent::WindowActivate:
            if (box)
                traceAnswer("box active");
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool painted_ = false;
};
#endif

} // namespace

void Window::Impl::prepareFirstBox()
{
#ifdef IONVALE_STARTUP_TRACE
    static AnswerTracer tracer;
    QApplication::instance()->installEventFilter(&tracer);
#endif
    QTimer::singleShot(firstBoxDelay, window.get(), [this] { prepareNextBox(); });
}

void Window::Impl::prepareNextBox()
{
    if (!nextBox)
        nextBox = buildBox(window.get(), messageTitle);
}

void Window::showMessage(std::string_view text)
{
    // A fresh box for every message: the one built in advance, where it is
    // ready. (One box used again opens a little off its place.)
    traceAnswer("box asked for");
    QMessageBox* box = impl_->nextBox ? impl_->nextBox : buildBox(impl_->window.get(), impl_->messageTitle);
    impl_->nextBox = nullptr;
    box->setText(toQString(text));
    // While this box is read, the next one is built.
    QTimer::singleShot(0, box, [impl = impl_.get()] { impl->prepareNextBox(); });
    box->exec();
    traceAnswer("box dismissed");
    // The box is gone from the screen. Deleting it waits for the display
    // server to let go of its window; that wait is left until the next box,
    // if one follows at once, is on its way, or else until the program is
    // next idle.
    QTimer::singleShot(0, box, [box] { delete box; });
}

} // namespace ionvale::toolkit
