#include "internal.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QHash>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ionvale::toolkit {
namespace {

// When a desktop changes its text size while the program runs (GNOME's
// Large Text on X11, Xfce's and LXDE's DPI settings), the screen's pixel
// ratio changes. Qt keeps each window's size in screen pixels: Qt 6.4 lets
// the window shrink under its own layout, so that clicks land beside what
// is drawn, and Qt 6.8 lays the window out smaller and cuts its picture.
// Each window is given back its size in the program's own pixels at the
// new ratio, and drawn anew, as if the program had started at that ratio.
class RatioKeeper : public QObject {
public:
    static RatioKeeper& instance()
    {
        static RatioKeeper* keeper = new RatioKeeper(qApp);
        return *keeper;
    }

    void keep(QWidget* window)
    {
        window->installEventFilter(this);
        settled_.insert(window, {window->size(), ratio(window)});
        connect(window, &QObject::destroyed, this, [this, window] { settled_.remove(window); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        // Since Qt 6.6 the window is told (Debian 13's 6.8 among them); Qt
        // 6.4 only tells the screen's listeners.
        if (event->type() == QEvent::DevicePixelRatioChange)
            resettleSoon();
#endif
        // A window's size at a settled ratio: as laid out, or as the user
        // has since made it.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            if (const auto found = settled_.find(window); found != settled_.end()) {
                const qreal now = ratio(window);
                if (found->ratio == 0 || found->ratio == now)
                    *found = {window->size(), now};
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Settled {
        QSize size;
        qreal ratio = 0;  // not yet shown
    };

    explicit RatioKeeper(QObject* parent) : QObject(parent)
    {
        const auto follow = [this](QScreen* screen) {
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { resettleSoon(); });
        };
        for (QScreen* screen : QGuiApplication::screens())
            follow(screen);
        connect(qApp, &QGuiApplication::screenAdded, this, follow);
    }

    static qreal ratio(const QWidget* window)
    {
        return window->windowHandle() ? window->windowHandle()->devicePixelRatio() : 0;
    }

    // Once Qt has finished taking a change in.
    void resettleSoon()
    {
        QTimer::singleShot(0, this, [this] { resettle(); });
    }

    void resettle()
    {
        // The style's drawings of buttons and frames, made at the old ratio.
        QPixmapCache::clear();
        for (auto settled = settled_.begin(); settled != settled_.end(); ++settled) {
            QWidget* window = settled.key();
            QWindow* shown = window->windowHandle();
            const qreal now = ratio(window);
            if (!window->isVisible() || !shown || settled->ratio == 0 || settled->ratio == now)
                continue;
            settled->ratio = now;
            const QSize size = settled->size;
            // Drawn anew, into a backing store made at the new ratio.
            if (QBackingStore* store = window->backingStore())
                store->resize(size);
            if (window->size() != size)
                window->resize(size);
            else
                shown->resize(size);  // the same size to Qt, another on the screen
            // Every part: an update of the window alone leaves its controls
            // as they were drawn.
            for (QWidget* part : window->findChildren<QWidget*>())
                part->update();
            window->update();
        }
    }

    QHash<QWidget*, Settled> settled_;
};

} // namespace

void keepSizeAcrossPixelRatios(QWidget* window)
{
    RatioKeeper::instance().keep(window);
}

} // namespace ionvale::toolkit
