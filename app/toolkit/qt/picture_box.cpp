#include "startup_trace.h"
#include "internal.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QFrame>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace ionvale::toolkit {
namespace {

// The picture box: a sunken frame that draws its bitmap unscaled at the
// top-left of its client area, over the 3D face colour. On a high-DPI screen
// it draws the bitmap's double-resolution rendering, name@2x, where there is
// one: as it is at a device pixel ratio of 2, and scaled smoothly to any
// other ratio above 1, once for each ratio. The size stays that of the
// bitmap. The bitmap is decoded when it is first painted.
class PictureBox : public QFrame {
public:
    PictureBox(QWidget* parent, const QString& bitmapResource) : QFrame(parent), resource_(bitmapResource)
    {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setBackgroundRole(QPalette::Button);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The ratio of what is really painted on: the screen's backing
        // store, or an image the window is rendered into.
        const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
        // From the device pixel where the border ends, so that at a
        // fractional ratio no sliver of background shows between the two;
        // the border is drawn last, over the picture's edges.
        const QPoint inside = contentsRect().topLeft();
        const QPointF origin(std::floor(inside.x() * ratio) / ratio, std::floor(inside.y() * ratio) / ratio);
        painter.drawPixmap(origin, picture(ratio));
        drawFrame(&painter);
        traceStartupOnce(painted_, "first paint");
    }

    // The picture shows no focus mark, so taking or losing the focus
    // redraws nothing. (Qt would redraw the whole picture, and with it
    // every button on it, when a click moves the focus to a button.)
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    const QPixmap& picture(qreal ratio)
    {
        if (picture_.isNull() || pictureRatio_ != ratio) {
            const QString sharp = atTwice(resource_);
            if (ratio > 1 && QFile::exists(sharp)) {
                QImage image = readBitmap(sharp);
                qreal drawnAt = 2;
                if (ratio != 2) {
                    image = image.scaled((QSizeF(image.size()) * (ratio / 2)).toSize(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
                    drawnAt = ratio;
                }
                picture_ = QPixmap::fromImage(image, Qt::NoFormatConversion);
                picture_.setDevicePixelRatio(drawnAt);
            } else {
                picture_ = QPixmap::fromImage(readBitmap(resource_), Qt::NoFormatConversion);
            }
            pictureRatio_ = ratio;
            traceStartupOnce(decoded_, "bitmap decoded");
        }
        return picture_;
    }

    static QString atTwice(const QString& file)
    {
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        return file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
    }

    QString resource_;
    QPixmap picture_;
    qreal pictureRatio_ = 0;
    bool decoded_ = false;
    bool painted_ = false;
};

// What screen readers are told the picture box is: a panel that holds the
// buttons, named as set. Qt would call any plain frame a frame, the role of
// a top-level window, and a screen reader then takes the picture for the
// window itself.
QAccessibleInterface* pictureBoxAccessible(const QString&, QObject* object)
{
    if (auto* box = dynamic_cast<PictureBox*>(object))
        return new QAccessibleWidget(box, QAccessible::Pane);
    return nullptr;
}

} // namespace

QWidget* makePictureBox(QWidget* parent, const QString& bitmapResource)
{
    static const bool described = (QAccessible::installFactory(pictureBoxAccessible), true);
    Q_UNUSED(described);
    return new PictureBox(parent, bitmapResource);
}

} // namespace ionvale::toolkit
