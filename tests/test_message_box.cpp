// The real message boxes: how they look, every way of dismissing one leads on
// to the next, and the window takes no input while one is open.

#include "box_answerer.h"
#include "main_window.h"
#include "window_finder.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMenuBar>
#include <QWindow>

#include <memory>

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boxLooks_data();
    void boxLooks();
    void everyDismissalLeadsOn_data();
    void everyDismissalLeadsOn();
    void windowIsBlockedWhileABoxIsOpen();
    void screenReaderPressesWhileABoxIsOpen();
    void keyboardComesBackToTheBox();

private:
    std::unique_ptr<ionvale::MainWindow> window_;
};

void MessageBoxTest::initTestCase()
{
    window_ = showMainWindow();
    QVERIFY(window_);
}

void MessageBoxTest::boxLooks_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("firstText");
    QTest::newRow("Potassium") << 1 << QStringLiteral("Chemical Name:K");
    QTest::newRow("Ferric") << 27 << QStringLiteral("Special Property:It has variable Valency");
}

void MessageBoxTest::boxLooks()
{
    QFETCH(int, number);
    QFETCH(QString, firstText);
    struct Look {
        QString title;
        QString text;
        Qt::TextFormat format;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        bool okIsDefault;
        Qt::WindowModality modality;
        QWidget* owner;
    };
    QList<Look> looks;
    BoxAnswerer answerer([&](QMessageBox* box) {
        Look look{box->windowTitle(), box->text(), box->textFormat(), box->icon(), {},
                  box->defaultButton() == box->buttons().value(0), box->windowModality(), box->parentWidget()};
        for (QAbstractButton* b : box->buttons())
            look.buttons.append(box->standardButton(b));
        looks.append(look);
        box->buttons().first()->click();
    });
    QTest::mouseClick(button(number), Qt::LeftButton);
    QVERIFY(!looks.isEmpty());
    QCOMPARE(looks.first().text, firstText);
    for (const Look& look : std::as_const(looks)) {
        QCOMPARE(look.title, QStringLiteral("IONVAL~1"));
        QCOMPARE(look.format, Qt::PlainText);
        QCOMPARE(look.icon, QMessageBox::NoIcon);
        QCOMPARE(look.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QVERIFY(look.okIsDefault);
        QCOMPARE(look.modality, Qt::ApplicationModal);
        QCOMPARE(look.owner, form1());
    }
    QCOMPARE(answerer.mostOpenAtOnce, 1);
}

void MessageBoxTest::everyDismissalLeadsOn_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space on OK") << int(Qt::Key_Space);
    QTest::newRow("close control") << 0;
    QTest::newRow("OK clicked") << -1;
}

void MessageBoxTest::everyDismissalLeadsOn()
{
    QFETCH(int, key);
    BoxAnswerer answerer([key](QMessageBox* box) {
        if (key == 0)
            box->close();
        else if (key < 0)
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        else if (key == Qt::Key_Space)
            QTest::keyClick(box->buttons().first(), Qt::Key_Space);
        else
            QTest::keyClick(box, Qt::Key(key));
    });
    QTest::mouseClick(button(27), Qt::LeftButton);  // Ferric: three boxes
    QCOMPARE(answerer.texts, (QStringList{QStringLiteral("Special Property:It has variable Valency"),
                                          QStringLiteral("Chemical Name:Fe"), QStringLiteral("Valency=Fe^3+")}));
    QCOMPARE(answerer.mostOpenAtOnce, 1);
    // Once the program is idle again, the dismissed boxes are gone; at most
    // the one built for the next message waits, with no window yet.
    QApplication::processEvents();
    const QList<QMessageBox*> left = form1()->findChildren<QMessageBox*>();
    QVERIFY(left.size() <= 1);
    for (QMessageBox* box : left)
        QVERIFY(!box->windowHandle());
}

void MessageBoxTest::windowIsBlockedWhileABoxIsOpen()
{
    int boxes = 0;
    BoxAnswerer answerer([&](QMessageBox* box) {
        if (++boxes == 1) {
            // Potassium, Hydrogen and the menu bar, clicked while Ferric's
            // first box is open; and F10 pressed on the main window.
            clickAsUser(button(1));
            clickAsUser(button(4));
            QMenuBar* bar = form1()->menuBar();
            for (QAction* action : bar->actions())
                clickAsUser(bar, bar->actionGeometry(action).center());
            QTest::keyClick(form1()->windowHandle(), Qt::Key_F10);
            QTest::qWait(50);
            QVERIFY(!QApplication::activePopupWidget());
            QCOMPARE(openBoxes().size(), 1);
            QCOMPARE(openBoxes().first(), box);
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(button(27), Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(answerer.texts.size(), 3);
    QCOMPARE(answerer.texts.last(), QStringLiteral("Valency=Fe^3+"));
    QVERIFY(openBoxes().isEmpty());
}

// A screen reader's press (or a switch device's) is no input event, and Qt
// lets it through to a control that a modal box blocks: Potassium and two
// menu commands pressed so while Ferric's first box is open start nothing,
// then or after Ferric's boxes.
void MessageBoxTest::screenReaderPressesWhileABoxIsOpen()
{
    const auto press = [](QObject* control) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    const auto action = [](const QString& name) {
        for (QAction* found : form1()->menuBar()->findChildren<QAction*>())
            if (found->objectName() == name)
                return found;
        return static_cast<QAction*>(nullptr);
    };
    int boxes = 0;
    BoxAnswerer answerer([&](QMessageBox* box) {
        if (++boxes == 1) {
            press(button(1));
            press(action(QStringLiteral("credits")));
            action(QStringLiteral("topics"))->trigger();
            // A pressed button clicks itself a moment later.
            QTest::qWait(300);
            QCOMPARE(openBoxes().size(), 1);
            QCOMPARE(openBoxes().first(), box);
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(button(27), Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(answerer.texts, (QStringList{QStringLiteral("Special Property:It has variable Valency"),
                                          QStringLiteral("Chemical Name:Fe"), QStringLiteral("Valency=Fe^3+")}));
    QCOMPARE(answerer.mostOpenAtOnce, 1);
    QVERIFY(openBoxes().isEmpty());
}

// A desktop that makes the window active on a click beside the box (labwc
// does) leaves the keyboard with the window, which ignores it. The box asks
// for it back, so that Return, pressed on whichever window is active, still
// walks Ferric's three boxes.
void MessageBoxTest::keyboardComesBackToTheBox()
{
    QList<QWindow*> activeAfterStrayClick;
    BoxAnswerer answerer([&](QMessageBox* box) {
        QTRY_VERIFY(box->isActiveWindow());
        form1()->activateWindow();
        QTest::qWait(50);
        activeAfterStrayClick.append(QGuiApplication::focusWindow());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        // Where the key went nowhere, the box is answered directly, so that
        // the test goes on to fail instead of waiting for ever.
        QTest::qWait(20);
        if (box->isVisible())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::mouseClick(button(27), Qt::LeftButton);
    QTest::qWait(100);
    QCOMPARE(answerer.texts.size(), 3);
    QCOMPARE(activeAfterStrayClick.size(), 3);
    for (QWindow* active : std::as_const(activeAfterStrayClick))
        QVERIFY(active && active != form1()->windowHandle());
    QVERIFY(openBoxes().isEmpty());
}

QTEST_MAIN(MessageBoxTest)
#include "test_message_box.moc"
