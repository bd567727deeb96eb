// The menu bar: its tree, every command's texts, and mouse clicks on the
// bar. The keys that reach each command are in the keyboard test.

#include "main_window.h"
#include "main_window_suite.h"

#include <QMap>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace {

// Searches every QAction under the menu bar by object name, submenus included since findChildren
// recurses, and returns the first match or nullptr when no action has that name.
QAction* item(const QString& name)
{
    for (QAction* action : form1()->menuBar()->findChildren<QAction*>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void closePopups()
{
    // Closing the active popup can leave its parent menu as the new active popup, so the loop runs
    // until none is left; processEvents then lets the closes finish before the next test.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::processEvents();
}

// The items that open no submenu, depth first.
void collectLeaves(const QList<QAction*>& actions, QList<QAction*>& leaves)
{
    for (QAction* action : actions) {
        // An item with a submenu adds only its descendants, never itself, so the list holds just
        // the items that run something.
        if (action->menu())
            collectLeaves(action->menu()->actions(), leaves);
        else
            leaves.append(action);
    }
}

// Lines "level name caption" for the menu's actions, depth first.
void describe(const QList<QAction*>& actions, int level, QStringList& lines)
{
    for (QAction* action : actions) {
        // Each line reads as level, object name and bracketed text, so a top-level item gives
        // level 0 and each submenu adds one.
        lines.append(QStringLiteral("%1 %2 [%3]").arg(level).arg(action->objectName(), action->text()));
        if (action->menu())
            describe(action->menu()->actions(), level + 1, lines);
    }
}


} // namespace

class MenuBarTest : public MainWindowSuite {
    Q_OBJECT

private slots:
    // Runs after every test, so that a menu left open cannot take the next test's clicks or keys.
    void cleanup();

    void tree();
    void leaves_data();
    void leaves();
    void everyLeafRunsACommand();
    void creditsAndMoreRunOnAClick_data();
    void creditsAndMoreRunOnAClick();
    void submenusRunNothing();
};

void MenuBarTest::cleanup()
{
    closePopups();
}

void MenuBarTest::tree()
{
    QStringList lines;
    describe(form1()->menuBar()->actions(), 0, lines);
    // The expected tree, depth first: an item's level is its parent's and one.
    QStringList wanted;
    // The bar is seeded at -1 so that items whose parent is the bar come out at level 0, as
    // describe starts them; this needs every parent listed before its children.
    QMap<QString, int> levels{{QStringLiteral("bar"), -1}};
    for (const expected::MenuItem& entry : expectedCommands().menu) {
        const int level = levels.value(qText(entry.parent)) + 1;
        levels.insert(qText(entry.name), level);
        wanted.append(QStringLiteral("%1 %2 [%3]").arg(level).arg(qText(entry.name), qText(entry.caption)));
    }
    QCOMPARE(lines, wanted);

    for (QAction* action : form1()->menuBar()->findChildren<QAction*>()) {
        // Items without an object name are not checked.
        if (action->objectName().isEmpty())
            continue;  // the menus' own internal actions
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY2(!action->text().contains(QLatin1Char('&')), qPrintable(action->objectName()));
        QVERIFY(!action->isSeparator() && !action->isCheckable());
        QVERIFY(action->isEnabled() && action->isVisible());
    }
}

void MenuBarTest::leaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");
    // Only entries with texts become rows, which takes them to be the items that open no submenu.
    for (const expected::MenuItem& leaf : expectedCommands().menu)
        if (!leaf.texts.empty())
            QTest::newRow(leaf.name.c_str()) << qText(leaf.name) << qTexts(leaf.texts);
}

void MenuBarTest::leaves()
{
    QFETCH(QString, name);
    QFETCH(QStringList, texts);
    QAction* leaf = item(name);
    QVERIFY(leaf);
    // An item that opened a submenu would show no box when triggered.
    QVERIFY(!leaf->menu());
    leaf->trigger();
    QCOMPARE(presenter_.shown, texts);
}

// Whatever the tree holds, no item is a dead end: each that opens no
// submenu shows at least one box.
void MenuBarTest::everyLeafRunsACommand()
{
    QList<QAction*> leaves;
    collectLeaves(form1()->menuBar()->actions(), leaves);
    // A fixed count, so an item added or lost anywhere in the tree fails here.
    QCOMPARE(leaves.size(), 13);
    for (QAction* leaf : std::as_const(leaves)) {
        // Cleared for each leaf, so one leaf's boxes cannot hide another that shows nothing.
        presenter_.shown.clear();
        leaf->trigger();
        QVERIFY2(!presenter_.shown.isEmpty(), qPrintable(leaf->objectName() + QStringLiteral(" does nothing")));
    }
}

void MenuBarTest::creditsAndMoreRunOnAClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("boxes");
    QTest::newRow("Credits") << QStringLiteral("credits") << 2;
    QTest::newRow("More") << QStringLiteral("more") << 1;
}

void MenuBarTest::creditsAndMoreRunOnAClick()
{
    QFETCH(QString, name);
    QFETCH(int, boxes);
    QMenuBar* bar = form1()->menuBar();
    // Credits and More sit on the bar itself, so one click should run them and leave no popup
    // open.
    clickAsUser(bar, bar->actionGeometry(item(name)).center());
    QCOMPARE(presenter_.shown.size(), boxes);
    QVERIFY(!QApplication::activePopupWidget());
}

void MenuBarTest::submenusRunNothing()
{
    QMenuBar* bar = form1()->menuBar();
    clickAsUser(bar, bar->actionGeometry(item(QStringLiteral("help"))).center());
    // The menu opens from the event loop, so the check retries until it is visible.
    QTRY_VERIFY(item(QStringLiteral("help"))->menu()->isVisible());
    closePopups();

    clickAsUser(bar, bar->actionGeometry(item(QStringLiteral("note"))).center());
    QMenu* note = item(QStringLiteral("note"))->menu();
    QTRY_VERIFY(note->isVisible());
    QAction* variable = item(QStringLiteral("variable"));
    clickAsUser(note, note->actionGeometry(variable).center());
    QTRY_VERIFY(variable->menu()->isVisible());
    QCOMPARE(variable->menu()->actions().size(), 9);
    // Opening two menus and a submenu must not have shown a single box.
    QVERIFY(presenter_.shown.isEmpty());
}

QTEST_MAIN(MenuBarTest)
#include "test_menu_bar.moc"
