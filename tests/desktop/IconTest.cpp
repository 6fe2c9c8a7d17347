// The icons of the desktop's icon theme are the window's icon: at 32 × 32 pixel for pixel, at
// the other sizes the same design, and as an SVG document.
#include "support/game/MainWindowTest.h"

#include <QFile>
#include <QImage>
#include <QXmlStreamReader>

namespace {

QString ThemeIcon(int size)
{
    return QStringLiteral(LETTRINO_ICON_DIR "/%1x%1/apps/" LETTRINO_APP_ID ".png").arg(size);
}

} // namespace

using ThemeIconTest = MainWindowTest;

TEST_F(ThemeIconTest, At32PixelsIsTheWindowsIconPixelForPixel)
{
    const QImage theme(ThemeIcon(32));
    ASSERT_EQ(theme.size(), QSize(32, 32));
    EXPECT_FALSE(theme.hasAlphaChannel());
    const QImage window = Window().Peer()->windowIcon().pixmap(32, 32).toImage();
    ASSERT_EQ(window.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(theme.pixel(x, y), window.pixel(x, y)) << "at " << x << ", " << y;
}

// Points of the design, on the grid of the 32 × 32 icon whose outline spans 31 units, found in
// every size: the ground in the middle, the outline at the middle of each side, each silver
// square's centre; and in the corner, cut off by the rounding, mostly ground.
TEST(ThemeIcons, EverySizeShowsTheSameDesign)
{
    const struct {
        double x, y;
        QRgb colour;
    } points[] = {
        {16.0, 16.0, qRgb(255, 255, 255)},
        {15.5, 1.0, qRgb(0, 0, 0)},         {1.0, 15.5, qRgb(0, 0, 0)},
        {30.0, 15.5, qRgb(0, 0, 0)},        {15.5, 30.0, qRgb(0, 0, 0)},
        {15.5, 7.5, qRgb(192, 192, 192)},   {7.5, 15.5, qRgb(192, 192, 192)},
        {23.5, 15.5, qRgb(192, 192, 192)},  {15.5, 23.5, qRgb(192, 192, 192)},
    };
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(ThemeIcon(size));
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_FALSE(icon.hasAlphaChannel());
        for (const auto& p : points) {
            const int x = static_cast<int>(p.x * size / 31), y = static_cast<int>(p.y * size / 31);
            EXPECT_EQ(icon.pixel(x, y), p.colour) << "design point " << p.x << ", " << p.y;
        }
        if (size != 32) {
            for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
                EXPECT_GE(qGray(icon.pixel(corner)), 128) << corner.x() << ", " << corner.y();
        }
    }
}

TEST(ThemeIcons, TheScalableIconIsAnSvgOfTheSameGrid)
{
    QFile file(QStringLiteral(LETTRINO_ICON_DIR "/scalable/apps/" LETTRINO_APP_ID ".svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    int silverSquares = 0;
    bool root = false;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (svg.name() == QLatin1String("svg")) {
            root = true;
            EXPECT_EQ(svg.attributes().value("viewBox"), QLatin1String("0 0 31 31"));
        }
        if (svg.name() == QLatin1String("rect") && svg.attributes().value("fill") == QLatin1String("#c0c0c0")) {
            ++silverSquares;
            EXPECT_EQ(svg.attributes().value("width"), QLatin1String("7"));
        }
    }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_TRUE(root);
    EXPECT_EQ(silverSquares, 4);
}
