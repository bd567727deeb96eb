// What every platform's toolkit shares: twips to pixels at any density, how
// the captions' font is taken down, which rendering of a picture is drawn.
// The expected values are worked out by hand.

#include "caption_fit.h"
#include "picture_choice.h"
#include "pixels.h"

#include <QTest>

using namespace ionvale::toolkit;

// A data-driven Qt test: each *_data slot fills a table of named rows, and the slot of the same
// name without the suffix runs once for each row, fetching its columns.
class ToolkitPolicyTest : public QObject {
    Q_OBJECT

private slots:
    void twipsToPixels_data();
    void twipsToPixels();
    void pixelsAtDensity_data();
    void pixelsAtDensity();
    void fittedSize_data();
    void fittedSize();
    void rendering_data();
    void rendering();
};

void ToolkitPolicyTest::twipsToPixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    // At 96 dots an inch a pixel is 15 twips, so 840 / 15 = 56 and 13095 / 15 = 873; the other
    // rows follow twips × dpi / 1440, e.g. 375 × 144 / 1440 = 37.5.
    QTest::newRow("column 1's left at 96") << 840 << 96 << 56;
    QTest::newRow("a button's height at 96") << 375 << 96 << 25;
    QTest::newRow("the picture's width at 96") << 13095 << 96 << 873;
    QTest::newRow("a button's height at 144: 37.5 rounds up") << 375 << 144 << 38;
    QTest::newRow("column 1's width at 144: 121.5 rounds up") << 1215 << 144 << 122;
    QTest::newRow("the picture's height at 120: 621.25 rounds down") << 7455 << 120 << 621;
    // 10200 × 192 / 1440 = 1360 exactly, so no rounding is involved.
    QTest::newRow("the client area's width at 192") << 10200 << 192 << 1360;
    QTest::newRow("nothing") << 0 << 144 << 0;
    // -375 × 144 / 1440 = -37.5, expected to become -38, not -37.
    QTest::newRow("a half below zero rounds away from it") << -375 << 144 << -38;
}

void ToolkitPolicyTest::twipsToPixels()
{
    QFETCH(int, twips);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(ionvale::toolkit::pixels(twips, dpi), pixels);
}

void ToolkitPolicyTest::pixelsAtDensity_data()
{
    QTest::addColumn<int>("atUsualDpi");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    // scaled() takes a size meant for 96 dots an inch to another density, e.g. 4 × 144 / 96 = 6
    // and 7 × 120 / 96 = 8.75, which becomes 9.
    QTest::newRow("the caption margin at 96") << 4 << 96 << 4;
    QTest::newRow("the caption margin at 144") << 4 << 144 << 6;
    QTest::newRow("the line margin at 144: 4.5 rounds up") << 3 << 144 << 5;
    QTest::newRow("the smallest font at 120: 8.75") << 7 << 120 << 9;
}

void ToolkitPolicyTest::pixelsAtDensity()
{
    QFETCH(int, atUsualDpi);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(scaled(atUsualDpi, dpi), pixels);
}

void ToolkitPolicyTest::fittedSize_data()
{
    QTest::addColumn<int>("desktop");
    QTest::addColumn<int>("largestThatFits");  // 0: none fits
    QTest::addColumn<int>("fitted");
    // The callback below accepts any candidate up to largestThatFits, so with 0 no positive size
    // fits; in the second row 16 to 12 fail and 11 is the first accepted.
    QTest::newRow("the desktop's size fits") << 12 << 20 << 12;
    QTest::newRow("a few sizes smaller") << 16 << 11 << 11;
    QTest::newRow("none fits: the smallest") << 30 << 0 << smallestCaptionPixels;
    QTest::newRow("a desktop smaller than the smallest keeps its own") << 6 << 0 << 6;
}

void ToolkitPolicyTest::fittedSize()
{
    QFETCH(int, desktop);
    QFETCH(int, largestThatFits);
    QFETCH(int, fitted);
    QList<int> tried;
    // Recording every size asked about lets the loop below check the order of the search as well
    // as its result.
    const int size = ionvale::toolkit::fittedSize(desktop, smallestCaptionPixels, [&](int candidate) {
        tried.append(candidate);
        return candidate <= largestThatFits;
    });
    QCOMPARE(size, fitted);
    // One size at a time, from the desktop's down, none tried twice.
    for (int i = 0; i < tried.size(); ++i)
        QCOMPARE(tried[i], desktop - i);
}

void ToolkitPolicyTest::rendering_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("hasSharp");
    QTest::addColumn<int>("rendering");
    // The rows expect plain at or below 1 and wherever there is no sharp rendering, sharp at
    // exactly 2, and sharpScaled at 1.25, 1.5 and 3.
    QTest::newRow("1") << 1.0 << true << int(Rendering::plain);
    QTest::newRow("below 1") << 0.75 << true << int(Rendering::plain);
    QTest::newRow("125 %") << 1.25 << true << int(Rendering::sharpScaled);
    QTest::newRow("150 %") << 1.5 << true << int(Rendering::sharpScaled);
    QTest::newRow("2") << 2.0 << true << int(Rendering::sharp);
    QTest::newRow("3") << 3.0 << true << int(Rendering::sharpScaled);
    QTest::newRow("2, no sharp rendering") << 2.0 << false << int(Rendering::plain);
}

void ToolkitPolicyTest::rendering()
{
    QFETCH(double, ratio);
    QFETCH(bool, hasSharp);
    QFETCH(int, rendering);
    // The enum is compared as an int because the column was declared as int.
    QCOMPARE(int(renderingFor(ratio, hasSharp)), rendering);
}

// A main without a QApplication, which these calculations do not need.
QTEST_APPLESS_MAIN(ToolkitPolicyTest)
#include "test_toolkit_policy.moc"
