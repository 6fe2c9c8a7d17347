#include "platform/controls/Bmp.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstdint>

namespace {

std::uint32_t Read32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

std::uint16_t Read16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// The plain kind of BMP file: an info header of 40 bytes or more, no compression, 1, 4 or 8 bits
// per pixel through a palette or 24 or 32 bits of blue, green, red, rows from the bottom up or
// from the top down. Read here, with no image plugin loaded; a null image for anything else.
QImage DecodePlainBmp(const QByteArray& bytes)
{
    constexpr qsizetype kFileHeader = 14;
    if (bytes.size() < kFileHeader + 40 || bytes[0] != 'B' || bytes[1] != 'M')
        return {};
    const std::uint32_t pixelsAt = Read32(bytes, 10);
    const std::uint32_t headerSize = Read32(bytes, kFileHeader);
    const auto width = static_cast<std::int32_t>(Read32(bytes, kFileHeader + 4));
    const auto height = static_cast<std::int32_t>(Read32(bytes, kFileHeader + 8));
    const std::uint16_t planes = Read16(bytes, kFileHeader + 12);
    const std::uint16_t bits = Read16(bytes, kFileHeader + 14);
    const std::uint32_t compression = Read32(bytes, kFileHeader + 16);
    const std::uint32_t coloursUsed = Read32(bytes, kFileHeader + 32);
    constexpr std::int32_t kMaxSide = 1 << 14;
    if (headerSize < 40 || planes != 1 || compression != 0 || width <= 0 || width > kMaxSide || height == 0
        || height < -kMaxSide || height > kMaxSide)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return {};
    const int rows = height < 0 ? -height : height;
    // Offsets and sizes in 64 bits, whatever the size of qsizetype: the header's 32-bit fields
    // added to the file's size or to each other wrap where qsizetype is int.
    const std::int64_t size = bytes.size();
    const std::int64_t rowBytes = ((std::int64_t{width} * bits + 31) / 32) * 4;
    if (pixelsAt > size || size - pixelsAt < rowBytes * rows)
        return {};

    QImage image;
    if (bits <= 8) {
        const std::uint32_t colours = coloursUsed ? coloursUsed : 1u << bits;
        const std::int64_t paletteAt = kFileHeader + std::int64_t{headerSize};
        if (colours > (1u << bits) || paletteAt + 4 * std::int64_t{colours} > pixelsAt)
            return {};
        image = QImage(width, rows, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const auto at = static_cast<qsizetype>(paletteAt + 4 * std::int64_t{i});
            table.push_back(qRgb(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
                static_cast<unsigned char>(bytes[at])));
        }
        image.setColorTable(table);
    } else {
        image = QImage(width, rows, QImage::Format_RGB32);
    }
    if (image.isNull())
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (int row = 0; row < rows; ++row) {
        const unsigned char* in = data + pixelsAt + rowBytes * row;
        uchar* out = image.scanLine(height < 0 ? row : rows - 1 - row);
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 1: out[x] = (in[x / 8] >> (7 - x % 8)) & 1; break;
            case 4: out[x] = (x % 2 == 0) ? in[x / 2] >> 4 : in[x / 2] & 0x0F; break;
            case 8: out[x] = in[x]; break;
            default: {
                const unsigned char* p = in + static_cast<qsizetype>(x) * (bits / 8);
                reinterpret_cast<QRgb*>(out)[x] = qRgb(p[2], p[1], p[0]);
            }
            }
            if (bits <= 8 && out[x] >= image.colorCount())
                return {};
        }
    }
    return image;
}

} // namespace

QImage DecodeBmp(const QByteArray& bytes)
{
    if (QImage plain = DecodePlainBmp(bytes); !plain.isNull())
        return plain;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

