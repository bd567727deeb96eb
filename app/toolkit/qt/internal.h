#pragma once

// What the toolkit's files share among themselves; nothing outside the
// toolkit includes this.

#include "toolkit.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace ionvale::toolkit {

inline constexpr int twipsPerPixel = 15;

constexpr int pixels(Twips twips)
{
    return twips / twipsPerPixel;
}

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

// Tells screen readers the menu bar's items as a bar's items are told:
// focusable, and menus where they open one.
void describeMenuBarItems();

} // namespace ionvale::toolkit
