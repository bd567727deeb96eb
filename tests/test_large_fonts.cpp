// Pupils with poor sight set a large desktop font. The buttons keep their
// places and sizes, and every caption stays whole inside its button, in one
// font for all 32; the menus and the message boxes take the large font as
// it is. A box is wide enough for a window manager to show its title whole.

#include "box_answerer.h"
#include "expected_texts.h"
#include "main_window.h"
#include "window_finder.h"

#include <QMenuBar>

#include <memory>

namespace {

QFont desktopFont(qreal points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

// Clicks Potassium and answers its two boxes; returns them as they looked:
// their fonts' sizes and widths.
QList<QPair<qreal, int>> potassiumBoxes()
{
    QList<QPair<qreal, int>> seen;
    BoxAnswerer answerer([&seen](QMessageBox* box) {
        seen.append({box->font().pointSizeF(), box->width()});
        box->done(QMessageBox::Ok);
    });
    button(1)->click();
    return seen;
}

// Where a button's caption is drawn: the pixels that differ between the
// button drawn with its caption and without.
QRect captionInk(QPushButton* b)
{
    const QImage with = b->grab().toImage();
    const QString caption = b->text();
    b->setText(QString());
    const QImage without = b->grab().toImage();
    b->setText(caption);
    QRect ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The room a caption keeps on either side inside its button at the
// desktop's usual font, as the buttons were designed.
constexpr int leastSideMargin = 4;

} // namespace

class LargeFontsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void largeFont_data();
    void largeFont();
    void fontChangedWhileRunning();
    void boxesShowTheirTitle();

private:
    void captionsFitInPlace();
    const QFont initialFont_ = QApplication::font();
};

void LargeFontsTest::cleanup()
{
    QApplication::setFont(initialFont_);
}

// Every button where the layout puts it, at its size, sharing one font in
// which its caption is drawn whole on one line, keeping its margins.
void LargeFontsTest::captionsFitInPlace()
{
    QWidget* picture = control(QStringLiteral("Picture1"));
    QVERIFY(picture);
    const QPoint inside = picture->contentsRect().topLeft();
    for (const expected::Button& ion : expectedCommands().buttons) {
        auto* b = qobject_cast<QPushButton*>(control(qText(ion.name)));
        QVERIFY(b);
        QCOMPARE(b->geometry().translated(-inside), QRect(ion.left / 15, ion.top / 15, ion.width / 15, ion.height / 15));
        QCOMPARE(b->font(), button(1)->font());
        const QRect ink = captionInk(b);
        const int left = ink.left();
        const int right = b->width() - 1 - ink.right();
        QVERIFY2(left >= leastSideMargin && right >= leastSideMargin && ink.top() > 0 && ink.bottom() < b->height() - 1,
                 qPrintable(QStringLiteral("\"%1\" at %2 pt is drawn at %3,%4 %5x%6 in a button %7x%8")
                                .arg(b->text()).arg(b->font().pointSizeF())
                                .arg(ink.left()).arg(ink.top()).arg(ink.width()).arg(ink.height())
                                .arg(b->width()).arg(b->height())));
    }
}

void LargeFontsTest::largeFont_data()
{
    QTest::addColumn<qreal>("points");
    QTest::newRow("9 pt") << 9.0;
    QTest::newRow("11 pt") << 11.0;
    QTest::newRow("12 pt") << 12.0;
    QTest::newRow("14 pt") << 14.0;
}

void LargeFontsTest::largeFont()
{
    QFETCH(qreal, points);
    QApplication::setFont(desktopFont(points));
    const auto window = showMainWindow();
    QVERIFY(window);
    captionsFitInPlace();
    QCOMPARE(button(1)->font().family(), QStringLiteral("DejaVu Sans"));
    QVERIFY(button(1)->font().pointSizeF() <= points);
    // The desktop's own size wherever it fits, as the smallest does.
    if (points == 9.0)
        QCOMPARE(button(1)->font().pointSizeF(), points);

    QCOMPARE(form1()->menuBar()->font().pointSizeF(), points);
    const auto boxes = potassiumBoxes();
    QCOMPARE(boxes.size(), 2);
    for (const auto& [size, width] : boxes)
        QCOMPARE(size, points);
}

void LargeFontsTest::fontChangedWhileRunning()
{
    const auto window = showMainWindow();
    QVERIFY(window);
    QApplication::setFont(desktopFont(14));
    captionsFitInPlace();
    QVERIFY(button(1)->font().pointSizeF() <= 14);
}

void LargeFontsTest::boxesShowTheirTitle()
{
    const auto window = showMainWindow();
    QVERIFY(window);
    // Room for the title in bold beside a window icon and three title-bar
    // buttons, each about as wide as a title bar is high.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    const int least = title.horizontalAdvance(QStringLiteral("IONVAL~1")) + 4 * (title.height() + 8);
    for (const auto& [size, width] : potassiumBoxes())
        QVERIFY2(width >= least, qPrintable(QStringLiteral("a box %1 pixels wide, %2 needed").arg(width).arg(least)));
}

QTEST_MAIN(LargeFontsTest)
#include "test_large_fonts.moc"
