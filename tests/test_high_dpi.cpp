// At a device pixel ratio of 2 the layout keeps its logical pixels and the
// picture is drawn from its double-resolution rendering, not blown up; at
// the fractional ratios of laptops' display scaling it is drawn smooth.
// Run with QT_SCALE_FACTOR=2.

#include "main_window.h"
#include "main_window_suite.h"

#include <QFile>

#include <cmath>

#include <memory>

class HighDpiTest : public MainWindowSuite {
    Q_OBJECT

private slots:
    void layoutInLogicalPixels();
    void pictureAtDoubleResolution();
    void pictureAtFractionalRatios_data();
    void pictureAtFractionalRatios();
};

void HighDpiTest::layoutInLogicalPixels()
{
    QCOMPARE(form1()->devicePixelRatio(), 2);
    QCOMPARE(form1()->centralWidget()->size(), QSize(680, 460));
    QWidget* picture = control(QStringLiteral("Picture1"));
    QCOMPARE(picture->geometry(), QRect(0, 0, 873, 497));
    QCOMPARE(button(27)->geometry().translated(-picture->contentsRect().topLeft()), QRect(464, 96, 89, 25));
}

void HighDpiTest::pictureAtDoubleResolution()
{
    const QImage sharp(QStringLiteral(":/ionvale/background@2x.bmp"));
    QCOMPARE(sharp.size(), QSize(1474, 988));
    QWidget* picture = control(QStringLiteral("Picture1"));
    const QImage grab = form1()->grab().toImage();
    QCOMPARE(grab.size(), form1()->size() * 2);
    const QPoint origin = picture->mapTo(form1(), picture->contentsRect().topLeft()) * 2;

    // A strip between the first two columns of buttons, down through the
    // blue square and the medal's rim: every device pixel is the sharp
    // drawing's own, where the plain bitmap blown up would differ.
    int differFromBlownUp = 0;
    const QImage plain(QStringLiteral(":/ionvale/background.bmp"));
    for (int y = 0; y < 2 * 455; y += 3) {
        for (int x = 2 * 140; x < 2 * 250; x += 3) {
            if (grab.pixel(origin + QPoint(x, y)) != sharp.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("device pixel (%1, %2) of the picture differs").arg(x).arg(y)));
            differFromBlownUp += sharp.pixel(x, y) != plain.pixel(x / 2, y / 2);
        }
    }
    // The strip crosses detail that only the sharp drawing has.
    QVERIFY2(differFromBlownUp > 1000, qPrintable(QString::number(differFromBlownUp)));
}

void HighDpiTest::pictureAtFractionalRatios_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("175 %") << 1.75;
}

namespace {

// How far apart two images are over `area`: the mean difference of their
// colour channels.
double distance(const QImage& a, QPoint aAt, const QImage& b, QPoint bAt, QSize area)
{
    double sum = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb p = a.pixel(aAt + QPoint(x, y)), q = b.pixel(bAt + QPoint(x, y));
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * area.width() * area.height());
}

} // namespace

void HighDpiTest::pictureAtFractionalRatios()
{
    QFETCH(qreal, ratio);
    QWidget* picture = control(QStringLiteral("Picture1"));
    QImage drawn((QSizeF(picture->size()) * ratio).toSize(), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::magenta);
    // The picture alone, without the buttons over it.
    picture->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);

    // The same part of the medal, as a smooth reduction of the sharp
    // drawing and as the plain bitmap blown up pixel by pixel.
    const QSize size = (QSizeF(737, 494) * ratio).toSize();
    const QImage smooth = QImage(QStringLiteral(":/ionvale/background@2x.bmp"))
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage blocky = QImage(QStringLiteral(":/ionvale/background.bmp"))
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int border = int(std::floor(picture->contentsRect().left() * ratio));
    const QPoint medal = (QPointF(180, 60) * ratio).toPoint();
    const QSize area = (QSizeF(340, 340) * ratio).toSize();
    const double fromSmooth = distance(drawn, QPoint(border, border) + medal, smooth, medal, area);
    const double fromBlocky = distance(drawn, QPoint(border, border) + medal, blocky, medal, area);
    QVERIFY2(fromSmooth < fromBlocky / 2,
             qPrintable(QStringLiteral("the medal is %1 from a smooth reduction, %2 from the bitmap blown up")
                            .arg(fromSmooth).arg(fromBlocky)));

    // Just inside the border, along the top and down the left, the picture's
    // white field shows: no line of the face colour between the two.
    const int inside = int(std::ceil(picture->contentsRect().left() * ratio));
    for (int along = inside + 2; along < int(120 * ratio); ++along) {
        for (const QPoint at : {QPoint(along, inside), QPoint(inside, along)}) {
            const QColor colour = drawn.pixelColor(at);
            QVERIFY2(colour.red() > 245 && colour.green() > 245 && colour.blue() > 245,
                     qPrintable(QStringLiteral("device pixel (%1, %2) inside the border is %3, not the white field")
                                    .arg(at.x()).arg(at.y()).arg(colour.name())));
        }
    }
}

QTEST_MAIN(HighDpiTest)
#include "test_high_dpi.moc"
