#include "window_impl.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

// The pictures are linked from this library only where they are asked
// for; Qt's macro asks for them from the global namespace.
static void linkPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace ionvale::toolkit {
namespace {

// Hands `watched`'s events of one type to `handle`, which says whether it
// has dealt with the event (then nothing else sees it).
class EventWatcher : public QObject {
public:
    EventWatcher(QObject* parent, QEvent::Type type, std::function<bool(QEvent*)> handle)
        : QObject(parent), type_(type), handle_(std::move(handle))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_ && handle_(event))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> handle_;
};

// The pixels a caption keeps free to either side of its button, as the
// captions have at the desktop's usual font.
constexpr int captionMargin = 4;

} // namespace

Window::Impl::Impl(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle)
    : window(std::make_unique<QMainWindow>()), client(new QWidget), messageTitle(toQString(messageTitle))
{
    linkPictures();
    window->setObjectName(toQString(name));
    window->setWindowTitle(toQString(caption));
    QIcon windowIcon;
    for (const QString& resource : pictureResources(icon))
        windowIcon.addPixmap(QPixmap::fromImage(readImage(resource, "PNG")));
    window->setWindowIcon(windowIcon);

    // When the desktop's font changes while the program runs, the buttons'
    // font is fitted again.
    client->installEventFilter(new EventWatcher(client, QEvent::ApplicationFontChange, [this](QEvent*) {
        fitCaptions();
        return false;
    }));
    client->setObjectName(toQString(name) + QStringLiteral("Client"));
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    window->setCentralWidget(client);

    describeMenuBarItems();

    // The menu bar has no access keys: it is reached with Alt, as the style
    // provides, or with F10, the general menu key of Linux desktops. F10
    // enters the same keyboard mode as a tap on Alt: the first menu is
    // highlighted, the arrow keys move, Return or Space runs an item. The
    // key is taken as it reaches the window, not as a shortcut, so that a
    // screen reader hears it pressed as it hears every other key.
    window->installEventFilter(new EventWatcher(window.get(), QEvent::KeyPress, [window = window.get()](QEvent* event) {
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

Window::Window(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle)
    : impl_(std::make_unique<Impl>(name, caption, icon, messageTitle))
{
}

Window::~Window() = default;

Control Window::addPictureBox(std::string_view name, std::string_view accessibleName, TwipRect outer, Picture bitmap)
{
    QWidget* box = makePictureBox(impl_->client, pictureResources(bitmap).front());
    box->setObjectName(toQString(name));
    box->setAccessibleName(toQString(accessibleName));
    box->setGeometry(pixels(outer.left), pixels(outer.top), pixels(outer.width), pixels(outer.height));
    impl_->controls.push_back(box);
    return Control(impl_->controls.size() - 1);
}

Control Window::addButton(Control parent, std::string_view name, std::string_view caption,
                          std::string_view description, TwipRect where, Command onActivate)
{
    QWidget* inside = impl_->control(parent);
    auto* button = new QPushButton(toQString(caption), inside);
    button->setObjectName(toQString(name));
    button->setAccessibleName(toQString(caption));
    button->setAccessibleDescription(toQString(description));
    button->setAutoDefault(false);
    const QPoint origin = inside->contentsRect().topLeft();
    button->setGeometry(origin.x() + pixels(where.left), origin.y() + pixels(where.top),
                        pixels(where.width), pixels(where.height));
    QObject::connect(button, &QPushButton::clicked, button,
                     [command = std::move(onActivate)] { command(); });
    impl_->buttons.push_back(button);
    impl_->controls.push_back(button);
    return Control(impl_->controls.size() - 1);
}

void Window::setTabOrder(const std::vector<Control>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(impl_->control(order[i - 1]), impl_->control(order[i]));
    if (!order.empty())
        impl_->control(order.front())->setFocus();
}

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

void Window::Impl::fitCaptions()
{
    if (buttons.empty())
        return;
    // The font the desktop gives push buttons.
    QFont font = QApplication::font(buttons.front());
    const auto fits = [this](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (QPushButton* button : buttons) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.fontMetrics = metrics;
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QSize text = metrics.size(Qt::TextSingleLine, button->text());
            const int room = std::min(contents.width(), button->width() - 2 * captionMargin);
            if (text.width() > room || text.height() > contents.height())
                return false;
        }
        return true;
    };
    // Half a point at a time, down to a size no desktop would choose.
    const bool inPoints = font.pointSizeF() > 0;
    while (!fits(font)) {
        if (inPoints && font.pointSizeF() > 5) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
        } else if (!inPoints && font.pixelSize() > 7) {
            font.setPixelSize(font.pixelSize() - 1);
        } else {
            break;
        }
    }
    for (QPushButton* button : buttons)
        button->setFont(font);
}

void Window::show(Twips clientWidth, Twips clientHeight)
{
    impl_->fitCaptions();
    QMainWindow* window = impl_->window.get();
    const int menuHeight = window->menuBar()->sizeHint().height();
    window->resize(pixels(clientWidth), pixels(clientHeight) + menuHeight);
    window->show();
    keepSizeAcrossPixelRatios(window);
    impl_->prepareFirstBox();
}

} // namespace ionvale::toolkit
