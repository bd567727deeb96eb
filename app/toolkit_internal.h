#pragma once

// What the toolkit's files share among themselves; nothing outside the
// toolkit includes this.

#include "toolkit.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QWidget;

namespace ionvale::toolkit {

inline constexpr int twipsPerPixel = 15;

constexpr int pixels(Twips twips)
{
    return twips / twipsPerPixel;
}

inline QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The bytes of an embedded file, without copying them where they are stored
// uncompressed.
QByteArray resourceData(const QString& resource);

// Reads an embedded image of a known, built-in format. Left to guess, Qt
// would load every image-format plugin to ask it first.
QImage readImage(const QString& resource, const char* format);

// Reads an uncompressed 24-bit bitmap (BMP, rows bottom-up) into the format
// the screen draws from; a null image where the data is not such a bitmap.
QImage decodeBitmap(QByteArrayView data);

// Reads the 16-colour icon (4 bits a pixel with a transparency mask) from an
// .ico file's first image; a null image where the data is not such an icon.
QImage decodeIcon(QByteArrayView data);

// The picture box, drawing the embedded bitmap `bitmapResource`.
QWidget* makePictureBox(QWidget* parent, const QString& bitmapResource);

// Tells screen readers the menu bar's items as a bar's items are told:
// focusable, and menus where they open one.
void describeMenuBarItems();

} // namespace ionvale::toolkit
