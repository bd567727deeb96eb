#pragma once

// What the toolkit's files share among themselves; nothing outside the
// toolkit includes this.

#include "pixels.h"
#include "toolkit.h"

#include <QByteArray>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace ionvale::toolkit {

// The program's texts are UTF-8.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text);
}

// Where a picture is kept among the compiled-in resources: for the icon,
// one file for each size it comes in.
QStringList pictureResources(Picture picture);

// Reads an embedded image of a known, built-in format. Left to guess, Qt
// would ask every image-format plugin first.
QImage readImage(const QString& resource, const char* format);

// Reads an embedded bitmap (BMP) into the format the screen draws from; a
// null image where it is not one.
QImage readBitmap(const QString& resource);

// The picture box, drawing the embedded bitmap `bitmapResource`.
QWidget* makePictureBox(QWidget* parent, const QString& bitmapResource);

// Keeps a top-level window's size in the program's own pixels when the
// screen's pixel ratio changes while it runs, and has it drawn anew.
void keepSizeAcrossPixelRatios(QWidget* window);

// Tells screen readers what Qt's own descriptions miss (accessibility.cpp):
// the menu bar's items as a bar's items are told, focusable, and menus
// where they open one; and the picture box as a panel.
void describeMenuBarItems();
void describePictureBoxes();

// Whether `object` is a picture box (picture_box.cpp).
bool isPictureBox(const QObject* object);

// F10 enters the window's menu bar, as a tap on Alt does (menu_bar.cpp).
void enterMenuBarWithF10(QWidget* window);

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

} // namespace ionvale::toolkit
