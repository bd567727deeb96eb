#include "internal.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace ionvale::toolkit {
namespace {

// What screen readers are told of an item on the menu bar. Qt's own item
// is never focusable, so that a screen reader entering the bar with F10 or
// Alt cannot follow the highlight. This one is focusable, focused while the
// bar's keyboard mode is on it, and marked as opening a menu where it does.
// Every item is a menu item, those that open a menu too: the bar finds
// an item's place among its children by that role alone, and a screen
// reader ignores a focused object that has no place in its parent.
class MenuBarItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    MenuBarItemAccessible(QMenuBar* bar, QAction* action) : QAccessibleObject(action), bar_(bar), action_(action) {}

    bool isValid() const override { return bar_ && action_; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && childCount() ? QAccessible::queryAccessibleInterface(action_->menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && childCount() && child->object() == action_->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && action_ ? action_->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect place = bar_->actionGeometry(action_);
        return QRect(bar_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.focusable = true;
        state.focused = bar_->activeAction() == action_;
        state.invisible = !bar_->isVisible() || !action_->isVisible();
        state.disabled = !action_->isEnabled();
        state.hasPopup = action_->menu() != nullptr;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !isValid())
            return;
        // Once the screen reader has had its answer: a command shows modal
        // boxes, and the caller would wait for the last to close.
        QMetaObject::invokeMethod(
            bar_,
            [bar = bar_, action = action_] {
                if (!bar || !action)
                    return;
                if (action->menu())
                    bar->setActiveAction(action);
                else
                    action->trigger();
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QMenuBar> bar_;
    QPointer<QAction> action_;
};

// What screen readers are told the picture box is: a panel that holds the
// buttons, named as set. Qt would call any plain frame a frame, the role of
// a top-level window, and a screen reader then takes the picture for the
// window itself.
QAccessibleInterface* pictureBoxAccessible(const QString&, QObject* object)
{
    if (isPictureBox(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    return nullptr;
}

QAccessibleInterface* menuBarItemAccessible(const QString&, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return nullptr;
    for (QObject* user : action->associatedObjects()) {
        if (auto* bar = qobject_cast<QMenuBar*>(user))
            return new MenuBarItemAccessible(bar, action);
    }
    return nullptr;
}

} // namespace

void describeMenuBarItems()
{
    static const bool described = (QAccessible::installFactory(menuBarItemAccessible), true);
    Q_UNUSED(described);
}

void describePictureBoxes()
{
    static const bool described = (QAccessible::installFactory(pictureBoxAccessible), true);
    Q_UNUSED(described);
}

} // namespace ionvale::toolkit
