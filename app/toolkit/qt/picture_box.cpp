#include "internal.h"
#include "picture_choice.h"
#include "startup_trace.h"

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
// it draws the rendering that the shared rule chooses for the ratio: the
// bitmap's double-resolution rendering, name@2x, where there is one, as it
// is at a device pixel ratio of 2 and scaled smoothly, once for each ratio,
// to any other above 1. The size stays that of the bitmap. The bitmap is
// decoded when it is first painted.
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
            const Rendering rendering = renderingFor(ratio, QFile::exists(sharp));
            if (rendering != Rendering::plain) {
                QImage image = readBitmap(sharp);
                qreal drawnAt = 2;
                if (rendering == Rendering::sharpScaled) {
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

} // namespace

QWidget* makePictureBox(QWidget* parent, const QString& bitmapResource)
{
    describePictureBoxes();
    return new PictureBox(parent, bitmapResource);
}

bool isPictureBox(const QObject* object)
{
    return dynamic_cast<const PictureBox*>(object) != nullptr;
}

} // namespace ionvale::toolkit
