/*
 * Builds the program's main window on Qt. The Impl constructor makes a QMainWindow whose central
 * client widget holds every control. Each added control is appended to `controls`, and its index
 * there is the Control handle that later calls pass back. Buttons are also listed in `buttons`, so
 * their captions can be fitted again. `show` sizes and shows the window, registers it for
 * pixel-ratio changes and schedules the first message box.
 */
#include "startup_trace.h"
#include "window_impl.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

// The pictures are linked from this library only where they are asked
// for; Qt's macro asks for them from the global namespace.
static void linkPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace ionvale::toolkit {

Window::Impl::Impl(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle)
    : window(std::make_unique<QMainWindow>()), client(new QWidget), messageTitle(toQString(messageTitle))
{
    // Registers the picture resources before the icon below is read from them.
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
    enterMenuBarWithF10(window.get());
}

Window::Window(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle)
    : impl_(std::make_unique<Impl>(name, caption, icon, messageTitle))
{
}

Window::~Window() = default;

Control Window::addPictureBox(std::string_view name, std::string_view accessibleName, TwipRect outer, Picture bitmap)
{
    // The background has one resource, so front() is its bitmap.
    QWidget* box = makePictureBox(impl_->client, pictureResources(bitmap).front());
    box->setObjectName(toQString(name));
    box->setAccessibleName(toQString(accessibleName));
    box->setGeometry(pixels(outer.left), pixels(outer.top), pixels(outer.width), pixels(outer.height));
    impl_->controls.push_back(box);
    // Handles count from 0 in the order controls are added.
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
    // Places a button inside its parent's frame, so one on a picture box sits within the sunken
    // border.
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
    // Chains neighbouring pairs: for {a, b, c} this links a to b, then b to c.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(impl_->control(order[i - 1]), impl_->control(order[i]));
    if (!order.empty())
        impl_->control(order.front())->setFocus();
}

void Window::show(Twips clientWidth, Twips clientHeight)
{
    traceStartup("window built");
    impl_->fitCaptions();
    QMainWindow* window = impl_->window.get();
    // The menu bar sits above the client, so its height is added: a 300-pixel client with a
    // 24-pixel menu gives a 324-pixel window.
    const int menuHeight = window->menuBar()->sizeHint().height();
    window->resize(pixels(clientWidth), pixels(clientHeight) + menuHeight);
    window->show();
    // After show, so the window has a native handle whose ratio is recorded.
    keepSizeAcrossPixelRatios(window);
    impl_->prepareFirstBox();
    traceStartup("window shown");
}

} // namespace ionvale::toolkit
