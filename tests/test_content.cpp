// The chemistry tables: the ion buttons' layout, tab order and texts, the
// notes on variable valency, and the help and information texts.

#include "expected_texts.h"
#include "info_texts.h"
#include "ion_table.h"
#include "valency_notes.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace ionvale;

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const IonEntry* ionByCaption(const QString& caption)
{
    const auto& table = ionTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const IonEntry& ion) { return qs(ion.caption) == caption; });
    return found == table.end() ? nullptr : &*found;
}

int valencyOf(const IonEntry& ion)
{
    static const QRegularExpression valency(QStringLiteral("^Valency=[A-Za-z0-9]+\\^(\\d)\\+$"));
    const auto match = valency.match(QString::fromStdString(ion.texts.back()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString symbolOf(const IonEntry& ion)
{
    return QString::fromStdString(ion.texts[ion.texts.size() - 2]).section(QLatin1Char(':'), 1);
}

} // namespace

class ContentTest : public QObject {
    Q_OBJECT

private slots:
    void ionLayout_data();
    void ionLayout();
    void ionsFitTheVisiblePicture();
    void tabPositions();
    void everyIon_data();
    void everyIon();

    void everyNote();
    void notesAgreeWithIonButtons();

    void infoTexts_data();
    void infoTexts();
    void expectedTextsKeepTheirSpaces();
};

// Rows from the layout rules: three columns; tops step by 480 from 360,
// except that column 3's first step is 600.
void ContentTest::ionLayout_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    for (int n = 1; n <= 32; ++n) {
        int left, top, width;
        if (n <= 12) {
            left = 840, width = 1215, top = 360 + 480 * (n - 1);
        } else if (n <= 24) {
            left = 3840, width = 1335, top = 360 + 480 * (n - 13);
        } else {
            left = 6960, width = 1335, top = n == 25 ? 360 : 960 + 480 * (n - 26);
        }
        QTest::addRow("Command%d", n) << n - 1 << left << top << width;
    }
}

void ContentTest::ionLayout()
{
    QFETCH(int, index);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QCOMPARE(ionTable().size(), std::size_t(32));
    const IonEntry& ion = ionTable()[static_cast<std::size_t>(index)];
    QCOMPARE(qs(ion.name), QStringLiteral("Command%1").arg(index + 1));
    QCOMPARE(ion.left, left);
    QCOMPARE(ion.top, top);
    QCOMPARE(ion.width, width);
    QCOMPARE(ion.height, 375);
}

void ContentTest::ionsFitTheVisiblePicture()
{
    // The window's client area at start is 10200 x 6900 twips, and the
    // picture's border takes 30 twips on each side.
    for (const IonEntry& ion : ionTable()) {
        QVERIFY2(ion.left + ion.width <= 10200 - 30, ion.name.data());
        QVERIFY2(ion.top + ion.height <= 6900 - 30, ion.name.data());
    }
}

void ContentTest::tabPositions()
{
    QSet<int> positions;
    for (const IonEntry& ion : ionTable())
        positions.insert(ion.tabPosition);
    QCOMPARE(positions.size(), 32);
    QCOMPARE(*std::min_element(positions.begin(), positions.end()), 1);
    QCOMPARE(*std::max_element(positions.begin(), positions.end()), 32);

    // Tabbing from the picture: the first four buttons of column 1 from the
    // bottom up, then the rest from the top down.
    QStringList byTab(33);
    for (const IonEntry& ion : ionTable())
        byTab[ion.tabPosition] = qs(ion.caption);
    QCOMPARE(byTab.mid(1, 7), (QStringList{QStringLiteral("Hydrogen "), QStringLiteral("Lithium"),
                                         QStringLiteral("Sodium "), QStringLiteral("Potassium"),
                                         QStringLiteral("Ammonium"), QStringLiteral("Calcium"),
                                         QStringLiteral("Magnesium")}));
    QCOMPARE(byTab[32], QStringLiteral("Mangannic"));
}

// Every ion exactly as it must be: caption, place, tab position and texts.
void ContentTest::everyIon_data()
{
    QTest::addColumn<int>("index");
    int index = 0;
    for (const expected::Button& b : expectedCommands().buttons)
        QTest::addRow("%s", b.name.c_str()) << index++;
}

void ContentTest::everyIon()
{
    QFETCH(int, index);
    const expected::Button& wanted = expectedCommands().buttons[static_cast<std::size_t>(index)];
    QCOMPARE(ionTable().size(), expectedCommands().buttons.size());
    const IonEntry& ion = ionTable()[static_cast<std::size_t>(index)];
    QCOMPARE(qs(ion.name), qText(wanted.name));
    QCOMPARE(qs(ion.caption), qText(wanted.caption));
    QCOMPARE((QList<int>{ion.left, ion.top, ion.width, ion.height, ion.tabPosition}),
             (QList<int>{wanted.left, wanted.top, wanted.width, wanted.height, wanted.tab}));
    QCOMPARE(qTexts(ion.texts), qTexts(wanted.texts));
}

// Every note under Note > Chemicals Having Variable Valency, in menu order:
// its item, its metal, its four texts.
void ContentTest::everyNote()
{
    QStringList items, metals, wantedItems, wantedMetals;
    for (const ValencyNote& note : valencyNotes) {
        items.append(qs(note.item));
        metals.append(qs(note.metal));
        QCOMPARE(qTexts(noteTexts(note)), qTexts(expectedCommands().item(note.item).texts));
    }
    for (const expected::MenuItem& item : expectedCommands().menu) {
        if (item.parent == "variable") {
            wantedItems.append(qText(item.name));
            wantedMetals.append(qText(item.caption));
        }
    }
    QCOMPARE(items, wantedItems);
    QCOMPARE(metals, wantedMetals);
}

// Each note's lower ion is a button; the button of the same element with the
// other valency is its higher ion. Their valencies must match the note's.
void ContentTest::notesAgreeWithIonButtons()
{
    for (const ValencyNote& note : valencyNotes) {
        const IonEntry* lower = ionByCaption(qs(note.lowerName));
        QVERIFY2(lower, note.lowerName.data());
        const IonEntry* higher = nullptr;
        for (const IonEntry& ion : ionTable()) {
            if (&ion != lower && symbolOf(ion).compare(symbolOf(*lower), Qt::CaseInsensitive) == 0) {
                QVERIFY2(!higher, note.metal.data());
                higher = &ion;
            }
        }
        QVERIFY2(higher, note.metal.data());
        QCOMPARE(valencyOf(*lower), note.lower);
        QCOMPARE(valencyOf(*higher), note.higher);
        // Manganese's note names its higher ion "Mangannicic"; the button reads "Mangannic".
        QVERIFY2(qs(note.higherName).startsWith(qs(higher->caption)), note.higherName.data());
    }
}

void ContentTest::infoTexts_data()
{
    QTest::addColumn<QString>("item");
    for (const char* item : {"topics", "about", "credits", "more"})
        QTest::newRow(item) << QString::fromLatin1(item);
}

// Each help and information command: its caption, where it stands and its
// texts, with the author and e-mail address exactly as the build was given
// them, before any escaping.
void ContentTest::infoTexts()
{
    QFETCH(QString, item);
    const expected::MenuItem& wanted = expectedCommands().item(item.toStdString());
    const auto& all = ionvale::infoTexts();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](const InfoText& info) { return qs(info.item) == item; });
    QVERIFY(found != all.end());
    QCOMPARE(qs(found->caption), qText(wanted.caption));
    QCOMPARE(found->place == InfoPlace::helpMenu ? QStringLiteral("help") : QStringLiteral("bar"), qText(wanted.parent));
    QCOMPARE(qTexts(found->texts), qTexts(wanted.texts));
}

// The expected texts themselves keep what an editor might strip: More's
// text is indented by 23 spaces and followed by 30, two captions end in a
// space.
void ContentTest::expectedTextsKeepTheirSpaces()
{
    const QString more = qText(expectedCommands().item("more").texts.at(0));
    QCOMPARE(more.size() - more.trimmed().size(), 53);
    QVERIFY(more.startsWith(QString(23, QLatin1Char(' ')) + QLatin1Char('W')));
    QCOMPARE(qText(expectedCommands().buttons.at(1).caption), QStringLiteral("Sodium "));
    QCOMPARE(qText(expectedCommands().buttons.at(3).caption), QStringLiteral("Hydrogen "));
}

QTEST_APPLESS_MAIN(ContentTest)
#include "test_content.moc"
