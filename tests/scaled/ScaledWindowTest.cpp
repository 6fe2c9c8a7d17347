// The main window on a screen that Qt scales (run at 2 and at the fractional scales a desktop
// offers): laid out in logical pixels as designed, drawn in the screen's device pixels, with
// its pictures meeting the window's edges and each other.
#include "assets/Assets.h"
#include "platform/controls/Bmp.h"
#include "platform/controls/Jpeg.h"
#include "platform/forms/ScreenScaling.h"
#include "support/game/MainWindowTest.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

// A window colour that no picture holds, so that wherever it shows no picture was drawn.
constexpr TColor kMagenta = 0xFF00FF;
constexpr QRgb kMagentaPixel = 0xFFFF00FF;

class ScaledWindow : public MainWindowTest {
protected:
    qreal Ratio() { return Window().Peer()->devicePixelRatioF(); }
    int Device(int logical) { return qRound(logical * Ratio()); }
    QImage Shot() { return Window().Peer()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The window as a screen at scale 1 shows it.
    QImage AtScaleOne()
    {
        QImage image(658, 394, QImage::Format_RGB32);
        Window().Peer()->render(&image);
        return image;
    }
};

// How far apart two images of one size are, on average over a rectangle, per channel.
double MeanDifference(const QImage& a, const QImage& b, const QRect& area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * area.width() * area.height());
}

TEST_F(ScaledWindow, IsTheDesignInLogicalPixelsAndTheScaleInDevicePixels)
{
    ASSERT_GT(Ratio(), 1.0) << "run with QT_SCALE_FACTOR or a scaled screen";
    EXPECT_EQ(Window().Peer()->size(), QSize(658, 394));
    EXPECT_EQ(Window().ClientWidth(), 658);
    EXPECT_EQ(Window().ClientHeight(), 394);
    EXPECT_EQ(Window().Left(), 136);
    EXPECT_EQ(Window().Top(), 148);
    // The scaling rule measures in logical pixels: nothing is scaled.
    EXPECT_EQ(MeasureTextHeight(Window().Font()), 13);
    EXPECT_EQ((QRect(Window().BStart->Left(), Window().BStart->Top(), Window().BStart->Width(), Window().BStart->Height())),
        QRect(112, 360, 75, 25));
    EXPECT_EQ(Window().IMGhg->Width(), 658);
    const QImage shot = Shot();
    EXPECT_EQ(shot.size(), QSize(Device(658), Device(394)));
}

TEST_F(ScaledWindow, ScaledBackDownItIsTheWindowAtScaleOne)
{
    const QImage down = Shot().scaled(658, 394, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage one = AtScaleOne();
    // The pictures, and the whole window with the buttons' captions drawn for the finer pixels.
    EXPECT_LT(MeanDifference(down, one, QRect(0, 0, 658, 355)), 6.0);
    EXPECT_LT(MeanDifference(down, one, QRect(0, 0, 658, 394)), 9.0);
}

TEST_F(ScaledWindow, PicturesMeetTheWindowsEdgesAndEachOtherWithoutTheWindowColour)
{
    Window().SetColor(kMagenta);
    const QImage shot = Shot();
    // Above the buttons, and along the right and bottom edges.
    for (int y = 0; y < Device(355); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_NE(shot.pixel(x, y), kMagentaPixel) << x << "," << y;
    for (int x = 0; x < shot.width(); ++x)
        ASSERT_NE(shot.pixel(x, shot.height() - 1), kMagentaPixel) << x;
    for (int y = 0; y < shot.height(); ++y)
        ASSERT_NE(shot.pixel(shot.width() - 1, y), kMagentaPixel) << y;

    // Columns 627 to 629 of the board control show the background picture beneath it, exactly
    // as the background alone draws there.
    QImage background(shot.size(), QImage::Format_RGB32);
    background.setDevicePixelRatio(Ratio());
    {
        QPainter painter(&background);
        Window().IMGhg->Paint(painter);
    }
    for (int y = Device(72); y < Device(355); ++y)
        for (int x = Device(627); x < Device(630); ++x)
            ASSERT_EQ(shot.pixel(x, y), background.pixel(x, y)) << x << "," << y;
    // The board's own last column is the board's.
    EXPECT_NE(shot.pixel(Device(627) - 1, Device(100)), background.pixel(Device(627) - 1, Device(100)));
}

TEST_F(ScaledWindow, ThePicturesAreDrawnFromTheirDoubleSizeCopies)
{
    const QImage shot = Shot();
    const QImage banner2x = DecodeJpeg(TitleBanner2x()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(banner2x.size(), QSize(1212, 128));
    if (Ratio() == 2.0) {
        // At 2 the banner is its double-size picture pixel for pixel: real detail, not the 1x
        // picture blown up.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 1212; ++x)
                ASSERT_EQ(shot.pixel(54 + x, y), banner2x.pixel(x, y)) << x << "," << y;
        const QImage blownUp = DecodeJpeg(TitleBanner()).convertToFormat(QImage::Format_RGB32).scaled(1212, 128);
        EXPECT_GT(MeanDifference(banner2x, blownUp, QRect(0, 0, 1212, 56)), 4.0);
    } else {
        // Elsewhere the double-size picture scaled down smoothly to the device pixels.
        const QRect area(Device(27), 0, Device(633) - Device(27), Device(64));
        const QImage expected = banner2x.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(MeanDifference(shot.copy(area), expected, QRect(QPoint(0, 0), area.size())), 3.0);
    }
    // Only the pictures this screen needs were decoded.
    EXPECT_FALSE(Window().IMGlettrino->UndecodedJpeg(1).isNull());
    EXPECT_FALSE(Window().IMGSpielfeld->UndecodedJpeg(1).isNull());
}

// Each repaint draws every pixel beneath it, and a part repainted alone (as under a dragged
// tile) is the same pixels there as the whole window: nothing is left out beneath the pictures
// above that they do not cover, at the screen's fractional scales too. The parts lie across the
// board's right edge, the banner's and the board's edges, inside the board, and on the margin.
TEST_F(ScaledWindow, EveryRepaintDrawsEachPixelAsTheWholeDoes)
{
    EXPECT_EQ(gui::RepaintFault(Window().Peer(), {QRect(610, 100, 40, 40), QRect(100, 50, 40, 40), QRect(301, 201, 30, 30), QRect(10, 200, 30, 30)}), "");
}

// A window manager on a scaled screen asks for the icon at the screen's scale: each size it may
// ask for is there, drawn at that size, not another size scaled.
TEST_F(ScaledWindow, TheIconIsThereAtEachSizeAWindowManagerAsksFor)
{
    const QIcon& icon = Window().Peer()->windowIcon();
    const struct {
        int size;
        QByteArray (*bmp)();
    } sizes[] = {{32, ProgramIcon}, {48, ProgramIcon1_5x}, {64, ProgramIcon2x}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(s.size, s.size)));
        const QImage drawn = DecodeBmp(s.bmp()).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), QSize(s.size, s.size));
        const QImage given = icon.pixmap(QSize(s.size, s.size), 1.0).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(given.size(), drawn.size());
        EXPECT_TRUE(given == drawn);
    }
}

} // namespace
