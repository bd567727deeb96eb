#include "toolkit.h"

#include "desktop_bus.h"
#include "startup_trace.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QScreen>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionButton>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ionvale::toolkit {
namespace {

constexpr int twipsPerPixel = 15;

constexpr int pixels(Twips twips)
{
    return twips / twipsPerPixel;
}

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The toolkit is started with the program's name as its only argument, so
// that options such as -style or -reverse on the command line change nothing.
int argumentCount = 1;
char programName[] = "IONVAL~1";
char* arguments[] = {programName, nullptr};

// While the toolkit starts, its messages are held back. If it cannot start
// it would abort the process; instead, say in one line what failed and exit.
QStringList& heldMessages()
{
    static QStringList messages;
    return messages;
}

// What stopped the toolkit, from what it said while it tried.
QString startupFailure()
{
    static const QRegularExpression notFound(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression notLoaded(QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    const QStringList& said = heldMessages();
    if (said.filter(QStringLiteral("could not connect to display")).isEmpty()) {
        for (const QString& line : said) {
            if (const auto missing = notFound.match(line); missing.hasMatch())
                return QStringLiteral("the display system \"%1\" that QT_QPA_PLATFORM asks for is not installed")
                    .arg(missing.captured(1));
            if (const auto failed = notLoaded.match(line); failed.hasMatch()) {
                // The platform's own reason comes before, as in "Failed to
                // create wl_display (No such file or directory)".
                const qsizetype at = said.indexOf(line);
                const QString reason = at > 0 ? said[at - 1] : QString();
                return QStringLiteral("the display system \"%1\" could not be started%2")
                    .arg(failed.captured(1), reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
            }
        }
    }
    return QStringLiteral("no graphical display was found (is DISPLAY or WAYLAND_DISPLAY set?)");
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "IONVAL~1: %s\n", qPrintable(startupFailure()));
        std::_Exit(1);
    }
    heldMessages().append(qFormatLogMessage(type, context, message));
}

// A scale factor that is zero, negative or not a number would leave no
// window to see; the toolkit ignores such a factor only where it is not a
// number at all. Ignore all of them alike.
void ignoreUnusableScaleFactor()
{
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    bool isNumber = false;
    const double factor = value.toDouble(&isNumber);
    if (!value.isEmpty() && !(isNumber && std::isfinite(factor) && factor > 0))
        qunsetenv("QT_SCALE_FACTOR");
}

// The longest the desktop's buses may keep the program from starting.
constexpr std::chrono::milliseconds busBudget{400};

// The fewest bits a pixel that the window can be drawn with.
constexpr int leastColourDepth = 16;

// Reads an embedded image of a known, built-in format. Left to guess, Qt
// would load every image-format plugin to ask it first.
QImage readImage(const QString& resource, const char* format)
{
    QImageReader reader(resource, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The little-endian fields of an image file, read with bounds checks: past
// the end of the data every field reads as zero.
class LittleEndian {
public:
    explicit LittleEndian(QByteArrayView data) : data_(data) {}

    quint32 byte(qsizetype at) const
    {
        return at >= 0 && at < data_.size() ? static_cast<quint8>(data_[at]) : 0u;
    }
    quint32 word(qsizetype at) const { return byte(at) | byte(at + 1) << 8; }
    quint32 dword(qsizetype at) const { return word(at) | word(at + 2) << 16; }
    qsizetype size() const { return data_.size(); }
    const quint8* bytes(qsizetype at) const { return reinterpret_cast<const quint8*>(data_.data()) + at; }

private:
    QByteArrayView data_;
};

// Reads an uncompressed 24-bit bitmap (BMP, rows bottom-up) into the
// format the screen draws from. Qt's reader takes each pixel on its own,
// and at start-up that was the largest single cost after the fonts.
// Returns a null image where the data is not such a bitmap.
QImage decodeBitmap(QByteArrayView data)
{
    const LittleEndian file(data);
    if (file.size() < 54 || file.byte(0) != 'B' || file.byte(1) != 'M')
        return {};
    const qsizetype rows = file.dword(10);
    const int width = int(file.dword(18));
    const int height = int(file.dword(22));  // positive: rows run bottom-up
    if (file.word(28) != 24 || file.dword(30) != 0 || width <= 0 || height <= 0 || width > 16384
        || height > 16384)
        return {};
    const qsizetype stride = (qsizetype(width) * 3 + 3) / 4 * 4;
    if (rows + stride * height > file.size())
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const quint8* source = file.bytes(rows + stride * (height - 1 - y));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, source += 3)
            line[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

// The bytes of an embedded file, without copying them where they are stored
// uncompressed.
QByteArray resourceData(const QString& resource)
{
    const QResource file(resource);
    if (file.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), file.size());
    return file.uncompressedData();
}

// Reads the 16-colour icon (4 bits a pixel with a transparency mask) from an
// .ico file's first image. Decoding it here spares loading an image-format
// plugin at start-up. Returns a null image where the data is not such an icon.
QImage decodeIcon(QByteArrayView data)
{
    const LittleEndian file(data);
    if (file.size() < 22 || file.word(2) != 1 || file.word(4) < 1)
        return {};
    const qsizetype header = file.dword(18);
    const int width = int(file.dword(header + 4));
    const int height = int(file.dword(header + 8)) / 2;  // the colours, then the mask
    if (file.dword(header) != 40 || file.word(header + 14) != 4 || width <= 0 || width > 256 || height != width)
        return {};
    const qsizetype palette = header + 40;
    const qsizetype colours = palette + 16 * 4;
    const int colourStride = (width * 4 + 31) / 32 * 4;
    const int maskStride = (width + 31) / 32 * 4;
    const qsizetype mask = colours + qsizetype(colourStride) * height;
    if (mask + qsizetype(maskStride) * height > file.size())
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;  // rows are stored bottom-up
        for (int x = 0; x < width; ++x) {
            const quint32 pair = file.byte(colours + qsizetype(row) * colourStride + x / 2);
            const quint32 index = x % 2 ? pair & 0x0f : pair >> 4;
            const bool transparent = file.byte(mask + qsizetype(row) * maskStride + x / 8) & (0x80u >> (x % 8));
            const qsizetype entry = palette + 4 * qsizetype(index);
            image.setPixel(x, y, transparent ? 0u
                                             : qRgb(int(file.byte(entry + 2)), int(file.byte(entry + 1)),
                                                    int(file.byte(entry))));
        }
    }
    return image;
}

// The picture box: a sunken frame that draws its bitmap unscaled at the
// top-left of its client area, over the 3D face colour. On a high-DPI screen
// it draws the bitmap's double-resolution rendering, name@2x, where there is
// one: as it is at a device pixel ratio of 2, and scaled smoothly to any
// other ratio above 1, once for each ratio. The size stays that of the
// bitmap. The bitmap is decoded when it is first painted.
class PictureBox : public QFrame {
public:
    PictureBox(QWidget* parent, const QString& bitmapResource) : QFrame(parent), resource_(bitmapResource)
    {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setBackgroundRole(QPalette::Button);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The ratio of what is really painted on: the screen's backing
        // store, or an image the window is rendered into.
        const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatioF();
        // From the device pixel where the border ends, so that at a
        // fractional ratio no sliver of background shows between the two;
        // the border is drawn last, over the picture's edges.
        const QPoint inside = contentsRect().topLeft();
        const QPointF origin(std::floor(inside.x() * ratio) / ratio, std::floor(inside.y() * ratio) / ratio);
        painter.drawPixmap(origin, picture(ratio));
        drawFrame(&painter);
        traceStartupOnce(painted_, "first paint");
    }

private:
    const QPixmap& picture(qreal ratio)
    {
        if (picture_.isNull() || pictureRatio_ != ratio) {
            const QString sharp = atTwice(resource_);
            if (ratio > 1 && QFile::exists(sharp)) {
                QImage image = decodeBitmap(resourceData(sharp));
                qreal drawnAt = 2;
                if (ratio != 2) {
                    image = image.scaled((QSizeF(image.size()) * (ratio / 2)).toSize(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
                    drawnAt = ratio;
                }
                picture_ = QPixmap::fromImage(image, Qt::NoFormatConversion);
                picture_.setDevicePixelRatio(drawnAt);
            } else {
                picture_ = QPixmap::fromImage(decodeBitmap(resourceData(resource_)), Qt::NoFormatConversion);
            }
            pictureRatio_ = ratio;
            traceStartupOnce(decoded_, "bitmap decoded");
        }
        return picture_;
    }

    static QString atTwice(const QString& file)
    {
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        return file.left(dot) + QStringLiteral("@2x") + file.mid(dot);
    }

    QString resource_;
    QPixmap picture_;
    qreal pictureRatio_ = 0;
    bool decoded_ = false;
    bool painted_ = false;
};

// Runs `action` when `watched` receives an event of one type.
class EventWatcher : public QObject {
public:
    EventWatcher(QObject* parent, QEvent::Type type, std::function<void()> action)
        : QObject(parent), type_(type), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

} // namespace

Session::Session(std::string_view applicationName, std::string_view version, std::string_view desktopFileName)
{
    // The menu bar belongs in the window, never in a desktop's global menu.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    ignoreUnusableScaleFactor();
    // A bus that does not answer would hold the window back for good: then
    // the program runs without the buses, and so without accessibility.
    const BusCheck buses = checkDesktopBuses(busBudget);
    if (!buses.problem.empty())
        withoutDesktopBuses();

    qInstallMessageHandler(startupMessageHandler);
    application_ = std::make_unique<QApplication>(argumentCount, arguments);
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::as_const(heldMessages()))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    heldMessages().clear();

    // Below 16 bits a pixel the toolkit draws nothing but black.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->depth() < leastColourDepth) {
        std::fprintf(stderr, "IONVAL~1: the screen shows %d bits a pixel; the program needs at least %d\n",
                     screen->depth(), leastColourDepth);
        std::_Exit(1);
    }
    if (!buses.problem.empty())
        std::fprintf(stderr, "IONVAL~1: %s; running without accessibility\n", buses.problem.c_str());

    QApplication::setApplicationName(qt(applicationName));
    QApplication::setApplicationVersion(qt(version));
    QGuiApplication::setDesktopFileName(qt(desktopFileName));
}

Session::~Session() = default;

int Session::run()
{
    return QApplication::exec();
}

Window::Window(std::string_view name, std::string_view caption,
               std::initializer_list<std::string_view> iconResources)
    : window_(std::make_unique<QMainWindow>()), client_(new QWidget)
{
    window_->setObjectName(qt(name));
    window_->setWindowTitle(qt(caption));
    QIcon icon;
    for (std::string_view resource : iconResources) {
        QImage image;
        if (resource.ends_with(".ico")) {
            image = decodeIcon(resourceData(qt(resource)));
        } else {
            image = readImage(qt(resource), "PNG");
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    window_->setWindowIcon(icon);

    // When the desktop's font changes while the program runs, the buttons'
    // font is fitted again.
    client_->installEventFilter(new EventWatcher(client_, QEvent::ApplicationFontChange, [this] { fitCaptions(); }));
    client_->setObjectName(qt(name) + QStringLiteral("Client"));
    client_->setBackgroundRole(QPalette::Button);
    client_->setAutoFillBackground(true);
    window_->setCentralWidget(client_);

    // The menu bar has no access keys: it is reached with Alt, as the style
    // provides, or with F10, the general menu key of Linux desktops. F10
    // enters the same keyboard mode as a tap on Alt: the first menu is
    // highlighted, the arrow keys move, Return or Space runs an item.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window_.get());
    QObject::connect(menuKey, &QShortcut::activated, window_.get(), [window = window_.get()] {
        // The events of a tap on Alt. A key event for a modifier key carries
        // that modifier flipped, as the keyboard reports it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent tap(type, Qt::Key_Alt, Qt::NoModifier);
            QApplication::sendEvent(target, &tap);
        }
    });
}

Window::~Window() = default;

Control* Window::addPictureBox(std::string_view name, std::string_view accessibleName, TwipRect outer,
                               std::string_view bitmapResource)
{
    auto* box = new PictureBox(client_, qt(bitmapResource));
    box->setObjectName(qt(name));
    box->setAccessibleName(qt(accessibleName));
    box->setGeometry(pixels(outer.left), pixels(outer.top), pixels(outer.width), pixels(outer.height));
    return box;
}

Control* Window::addButton(Control* parent, std::string_view name, std::string_view caption,
                           std::string_view description, TwipRect where, Command onActivate)
{
    auto* button = new QPushButton(qt(caption), parent);
    button->setObjectName(qt(name));
    button->setAccessibleName(qt(caption));
    button->setAccessibleDescription(qt(description));
    button->setAutoDefault(false);
    const QPoint origin = parent->contentsRect().topLeft();
    button->setGeometry(origin.x() + pixels(where.left), origin.y() + pixels(where.top),
                        pixels(where.width), pixels(where.height));
    QObject::connect(button, &QPushButton::clicked, button,
                     [command = std::move(onActivate)] { command(); });
    buttons_.push_back(button);
    return button;
}

void Window::setTabOrder(const std::vector<Control*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    if (!order.empty())
        order.front()->setFocus();
}

Menu* Window::addMenu(Menu* parent, std::string_view name, std::string_view caption)
{
    QMenu* menu = parent ? parent->addMenu(qt(caption)) : window_->menuBar()->addMenu(qt(caption));
    menu->setObjectName(qt(name));
    menu->menuAction()->setObjectName(qt(name));
    return menu;
}

void Window::addMenuCommand(Menu* parent, std::string_view name, std::string_view caption,
                            Command onChoose)
{
    QAction* action = parent ? parent->addAction(qt(caption)) : window_->menuBar()->addAction(qt(caption));
    action->setObjectName(qt(name));
    QObject::connect(action, &QAction::triggered, action, [command = std::move(onChoose)] { command(); });
}

void Window::fitCaptions()
{
    if (buttons_.empty())
        return;
    // The font the desktop gives push buttons.
    QFont font = QApplication::font(buttons_.front());
    const auto fits = [this](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (QPushButton* button : buttons_) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.fontMetrics = metrics;
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QSize text = metrics.size(Qt::TextSingleLine, button->text());
            if (text.width() > contents.width() || text.height() > contents.height())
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
    for (QPushButton* button : buttons_)
        button->setFont(font);
}

void Window::show(Twips clientWidth, Twips clientHeight)
{
    fitCaptions();
    const int menuHeight = window_->menuBar()->sizeHint().height();
    window_->resize(pixels(clientWidth), pixels(clientHeight) + menuHeight);
    window_->show();
}

void Window::showMessage(std::string_view title, std::string_view text)
{
    QMessageBox box(window_.get());
    box.setObjectName(QStringLiteral("message"));
    box.setWindowTitle(qt(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(qt(text));
    box.setIcon(QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // Wide enough that a window manager shows the title whole: the title
    // in bold, as title bars draw it, beside five title-bar heights (the
    // window icon, three buttons even where the box asks for one, and the
    // frame's padding), a title bar being a line of text and 8 pixels.
    // Qt itself leaves only 50 pixels beside the title.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const int titleRoom = titleMetrics.horizontalAdvance(qt(title)) + 5 * (titleMetrics.height() + 8);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    // A title and a close control, nothing to minimize or maximize.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace ionvale::toolkit
