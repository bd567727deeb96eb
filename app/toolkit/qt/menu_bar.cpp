#include "window_impl.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace ionvale::toolkit {

Menu Window::addMenu(Menu parent, std::string_view name, std::string_view caption)
{
    QMenu* above = impl_->menu(parent);
    QMenu* menu = above ? above->addMenu(toQString(caption)) : impl_->window->menuBar()->addMenu(toQString(caption));
    menu->setObjectName(toQString(name));
    menu->menuAction()->setObjectName(toQString(name));
    impl_->menus.push_back(menu);
    return Menu(impl_->menus.size() - 1);
}

void Window::addMenuCommand(Menu parent, std::string_view name, std::string_view caption, Command onChoose)
{
    QMenu* above = impl_->menu(parent);
    QAction* action = above ? above->addAction(toQString(caption)) : impl_->window->menuBar()->addAction(toQString(caption));
    action->setObjectName(toQString(name));
    QObject::connect(action, &QAction::triggered, action, [command = std::move(onChoose)] { command(); });
}

// The menu bar has no access keys: it is reached with Alt, as the style
// provides, or with F10, the general menu key of Linux desktops. F10
// enters the same keyboard mode as a tap on Alt: the first menu is
// highlighted, the arrow keys move, Return or Space runs an item. The
// key is taken as it reaches the window, not as a shortcut, so that a
// screen reader hears it pressed as it hears every other key.
void enterMenuBarWithF10(QWidget* window)
{
    window->installEventFilter(new EventWatcher(window, QEvent::KeyPress, [window](QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier)
            return false;
        // The events of a tap on Alt. A key event for a modifier key carries
        // that modifier flipped, as the keyboard reports it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent tap(type, Qt::Key_Alt, Qt::NoModifier);
            QApplication::sendEvent(target, &tap);
        }
        return true;
    }));
}

} // namespace ionvale::toolkit
