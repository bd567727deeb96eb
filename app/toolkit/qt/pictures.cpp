#include "internal.h"

#include <QImageReader>

namespace ionvale::toolkit {

QStringList pictureResources(Picture picture)
{
    switch (picture) {
    case Picture::programIcon:
        // The 16-colour icon at 32 pixels (the icon file's one image, as a
        // PNG image), and a smooth drawing for the larger sizes of docks and
        // task switchers.
        return {QStringLiteral(":/ionvale/ionvale.png"), QStringLiteral(":/ionvale/icons/ionvale-128.png")};
    case Picture::background:
        return {QStringLiteral(":/ionvale/background.bmp")};
    }
    return {};
}

QImage readImage(const QString& resource, const char* format)
{
    QImageReader reader(resource, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage readBitmap(const QString& resource)
{
    return readImage(resource, "BMP").convertToFormat(QImage::Format_RGB32);
}

} // namespace ionvale::toolkit
