#include "internal.h"

#include <QImageReader>
#include <QResource>

namespace ionvale::toolkit {
namespace {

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

} // namespace

QImage readImage(const QString& resource, const char* format)
{
    QImageReader reader(resource, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Decoded here because Qt's reader takes each pixel on its own, and at
// start-up that was the largest single cost after the fonts.
QImage readBitmap(const QString& resource)
{
    const QByteArray data = QResource(resource).uncompressedData();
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

} // namespace ionvale::toolkit
