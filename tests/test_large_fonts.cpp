// Pupils with poor sight set a large desktop font. The buttons keep their
// places and sizes, and every caption stays whole inside its button, in one
// font for all 32; the menus and the message boxes take the large font as
// it is. A box is wide enough for a window manager to show its title whole.

#include "box_answerer.h"
#include "ion_table.h"
#include "main_window.h"
#include "window_finder.h"

#include <QMenuBar>
#include <QStyleOptionButton>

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
// which its caption fits on one line inside the style's frame and margins.
void LargeFontsTest::captionsFitInPlace()
{
    QWidget* picture = control(QStringLiteral("Picture1"));
    QVERIFY(picture);
    const QPoint inside = picture->contentsRect().topLeft();
    for (const ionvale::IonEntry& ion : ionvale::ionTable()) {
        auto* b = qobject_cast<QPushButton*>(control(QString::fromUtf8(ion.name.data(), qsizetype(ion.name.size()))));
        QVERIFY(b);
        QCOMPARE(b->geometry().translated(-inside), QRect(ion.left / 15, ion.top / 15, ion.width / 15, ion.height / 15));
        QCOMPARE(b->font(), button(1)->font());
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QSize text = b->fontMetrics().size(Qt::TextSingleLine, b->text());
        QVERIFY2(text.width() <= contents.width() && text.height() <= contents.height(),
                 qPrintable(QStringLiteral("\"%1\" needs %2x%3 pixels at %4 pt; the button has %5x%6")
                                .arg(b->text()).arg(text.width()).arg(text.height())
                                .arg(b->font().pointSizeF()).arg(contents.width()).arg(contents.height())));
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
