// BMP files read as Qt's own reader reads them, whether our reader takes them or hands them on.
#include "platform/controls/Bmp.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <functional>

namespace {

QImage ReadWithQt(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

QByteArray WriteWithQt(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "bmp").write(image));
    return bytes;
}

// Odd sizes, so that every row ends in padding.
QImage Colourful(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, ((x ^ y) * 13) % 256));
    return image;
}

QImage Indexed(int width, int height, int colours, QImage::Format format)
{
    QImage image(width, height, format);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.push_back(qRgb(i * 255 / (colours - 1), (i * 91) % 256, 255 - i * 255 / (colours - 1)));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<uint>((x * 3 + y * 7) % colours));
    return image;
}

// The same file with its rows from the top down: a negative height, and the rows reversed.
QByteArray TopDown(const QByteArray& bottomUp)
{
    QByteArray bytes = bottomUp;
    const auto read32 = [&](int at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8
            | static_cast<unsigned char>(bytes[at + 2]) << 16 | static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    const int pixelsAt = static_cast<int>(read32(10));
    const int width = static_cast<int>(read32(18));
    const int height = static_cast<int>(read32(22));
    const int bits = static_cast<unsigned char>(bytes[28]);
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    const std::uint32_t negative = static_cast<std::uint32_t>(-height);
    for (int i = 0; i < 4; ++i)
        bytes[22 + i] = static_cast<char>(negative >> (8 * i));
    for (int row = 0; row < height; ++row)
        bytes.replace(pixelsAt + row * rowBytes, rowBytes, bottomUp.mid(pixelsAt + (height - 1 - row) * rowBytes, rowBytes));
    return bytes;
}

void ExpectSamePixels(const QImage& ours, const QImage& reference)
{
    ASSERT_FALSE(reference.isNull());
    ASSERT_EQ(ours.size(), reference.size());
    EXPECT_EQ(ours.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32));
}

struct BmpCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

class BmpFiles : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpFiles, ReadAsQtReadsThem)
{
    const QByteArray bytes = GetParam().bytes();
    ExpectSamePixels(DecodeBmp(bytes), ReadWithQt(bytes));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BmpFiles,
    ::testing::Values(BmpCase{"TrueColour", [] { return WriteWithQt(Colourful(37, 13)); }},
        BmpCase{"TwoColours", [] { return WriteWithQt(Indexed(45, 9, 2, QImage::Format_Mono)); }},
        BmpCase{"SixteenColours", [] { return WriteWithQt(Indexed(33, 11, 16, QImage::Format_Indexed8)); }},
        BmpCase{"ManyColours", [] { return WriteWithQt(Indexed(31, 7, 200, QImage::Format_Indexed8)); }},
        BmpCase{"WithAlpha", [] { return WriteWithQt(Colourful(9, 5).convertToFormat(QImage::Format_ARGB32)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bmp, RowsFromTheTopDownReadTheSameAsFromTheBottomUp)
{
    const QByteArray bottomUp = WriteWithQt(Colourful(23, 17));
    ExpectSamePixels(DecodeBmp(TopDown(bottomUp)), ReadWithQt(bottomUp));
}

// The same true-colour pixels behind the 12-byte header of the oldest kind of BMP file.
QByteArray WithCoreHeader(const QByteArray& plain)
{
    const int pixelsAt = static_cast<unsigned char>(plain[10]) | static_cast<unsigned char>(plain[11]) << 8;
    QByteArray bytes("BM", 2);
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>(value >> (8 * i)));
    };
    const QByteArray pixels = plain.mid(pixelsAt);
    put(14 + 12 + static_cast<std::uint32_t>(pixels.size()), 4);
    put(0, 4);
    put(14 + 12, 4);
    put(12, 4);
    put(static_cast<unsigned char>(plain[18]) | static_cast<unsigned char>(plain[19]) << 8, 2);
    put(static_cast<unsigned char>(plain[22]) | static_cast<unsigned char>(plain[23]) << 8, 2);
    put(1, 2);
    put(24, 2);
    return bytes + pixels;
}

// A kind of file our reader does not take, and one that ends inside its pixels, are left to
// Qt's reader, whatever it makes of them.
TEST(Bmp, FilesOurReaderRefusesAreReadByQts)
{
    const QByteArray whole = WriteWithQt(Colourful(20, 20));
    ASSERT_EQ(static_cast<int>(whole[28]), 24);
    const QByteArray core = WithCoreHeader(whole);
    ExpectSamePixels(DecodeBmp(core), ReadWithQt(whole));

    const QByteArray cut = whole.left(whole.size() - 100);
    EXPECT_EQ(DecodeBmp(cut).size(), ReadWithQt(cut).size());
    EXPECT_TRUE(DecodeBmp(QByteArray("BM nothing")).isNull());

    // An info header that claims nearly 4 GiB: where sizes are 32 bits, its end wraps round to
    // the start of the file, which must not be taken for the palette.
    QByteArray huge = WriteWithQt(Indexed(31, 7, 200, QImage::Format_Indexed8));
    for (int i = 0; i < 4; ++i)
        huge[14 + i] = static_cast<char>(0xFFFFFFF2U >> (8 * i));
    EXPECT_EQ(DecodeBmp(huge).size(), ReadWithQt(huge).size());
}

} // namespace
