// The program's JPEG decoder: full size and quality, and every damaged file refused.
#include "assets/Assets.h"
#include "platform/controls/Jpeg.h"
#include "platform/core/Exceptions.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A small picture with detail in every channel, so that chroma handling shows.
QImage ColourfulPicture()
{
    QImage image(67, 45, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, ((x ^ y) * 13) % 256));
    return image;
}

QByteArray EncodeWithQt(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90); // Qt writes 4:2:0, so the decoder must upsample the chroma
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

} // namespace

TEST(JpegDecoder, MatchesAFullQualityReferenceDecodePixelForPixel)
{
    if (!QImageWriter::supportedImageFormats().contains("jpeg"))
        GTEST_SKIP() << "Qt's JPEG plugin is not installed";
    const QByteArray bytes = EncodeWithQt(ColourfulPicture());
    // Qt's reader at its default quality uses libjpeg's accurate DCT and smooth upsampling
    // at full scale; a faster or scaled decode differs from it.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    const QImage reference = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());

    const QImage decoded = DecodeJpeg(bytes);
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), reference.size());
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), reference.pixel(x, y)) << "at " << x << ", " << y;
}

TEST(JpegDecoder, RefusesEveryDamagedFile)
{
    const QByteArray good = assets::BoardPicture();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a JPEG", assets::ProgramIcon()},
        {"only the start marker", good.left(2)},
        {"headers without any image data", good.left(good.indexOf("\xFF\xDA", 0) + 2)},
        // libjpeg would pad this with grey and carry on with a warning.
        {"cut off halfway", good.left(good.size() / 2)},
        {"cut off before its end marker", good.left(good.size() - 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeJpeg(c.bytes);
            ADD_FAILURE() << "decoded without a failure";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.ClassName(), "EInvalidGraphic");
            EXPECT_EQ(std::string(e.what()).rfind("JPEG-Fehler: ", 0), 0u) << e.what();
            EXPECT_GT(std::string(e.what()).size(), std::string("JPEG-Fehler: ").size());
        }
    }
}

TEST(JpegDecoder, DecodesAgainAfterAFailure)
{
    // The error handler must leave nothing behind that spoils the next decode.
    EXPECT_THROW(DecodeJpeg(assets::BoardPicture().left(100)), EInvalidGraphic);
    const QImage board = DecodeJpeg(assets::BoardPicture());
    EXPECT_EQ(board.size(), QSize(595, 319));
}

TEST(JpegDecoder, WritesOpaqueWordsOfTheDisplaysFormat)
{
    // Format_RGB32 promises 0xff in every word's top byte; painting may rely on it.
    const QImage board = DecodeJpeg(assets::BoardPicture());
    ASSERT_EQ(board.format(), QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(board.constScanLine(y));
        for (int x = 0; x < board.width(); ++x)
            ASSERT_EQ(qAlpha(row[x]), 255) << "at " << x << ", " << y;
    }
}

// Decoding ahead, as start-up does while Qt connects to the display, gives what decoding on
// the spot gives: the same pixels, or the same failure, raised where the picture is asked for.
TEST(JpegDecoder, APictureDecodedAheadIsTheOneDecodedOnTheSpot)
{
    const QByteArray damaged = assets::BoardPicture().left(assets::BoardPicture().size() / 2);
    const QImage direct = DecodeJpeg(assets::BackgroundPicture());
    std::string directFailure;
    try {
        DecodeJpeg(damaged);
    } catch (const EInvalidGraphic& e) {
        directFailure = e.what();
    }
    ASSERT_FALSE(directFailure.empty());

    // A damaged picture ahead of a sound one fails alone.
    PrefetchJpegs({damaged, assets::BackgroundPicture()});
    EXPECT_TRUE(DecodeJpeg(assets::BackgroundPicture()) == direct);
    try {
        DecodeJpeg(damaged);
        ADD_FAILURE() << "the damaged picture decoded ahead without a failure";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.what(), directFailure);
    }
    // Each result is taken once; asking again decodes again.
    EXPECT_TRUE(DecodeJpeg(assets::BackgroundPicture()) == direct);
}
