/*
 * Reads compiled-in images in a named format; bitmaps become 32-bit RGB.
 */
#include "internal.h"

#include <QImageReader>

namespace ionvale::toolkit {

QImage readImage(const QString& resource, const char* format)
{
    QImageReader reader(resource, format);
    // Only the named format is tried, so a mismatch reads as null.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage readBitmap(const QString& resource)
{
    return readImage(resource, "BMP").convertToFormat(QImage::Format_RGB32);
}

} // namespace ionvale::toolkit
