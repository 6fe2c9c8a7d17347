// The main window on a desk of two screens, the first scaled by 2 and the second not (run with
// the offscreen platform's configuration of them and QT_SCREEN_SCALE_FACTORS): moved from one to
// the other it keeps its logical size and draws for the screen it is on, and a deal and a drag
// save the same bytes on both.
#include "assets/Assets.h"
#include "platform/controls/Jpeg.h"
#include "platform/core/Random.h"
#include "support/ScratchFolder.h"
#include "support/game/MainWindowTest.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

namespace {

// The screens' scales, set before the test program makes its application.
const bool kScalesSet = qputenv("QT_SCREEN_SCALE_FACTORS", "Laptop=2;Monitor=1");

class TwoScreens : public MainWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kScalesSet);
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run with the configuration of two screens";
        RandomizeClock = [] { return 4711u; };
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        RandomizeClock = MillisecondsOfDayUtc;
    }

    qreal Ratio() { return Window().Peer()->devicePixelRatioF(); }

    void MoveToScreen(int index)
    {
        QScreen* screen = QGuiApplication::screens()[index];
        Window().Peer()->windowHandle()->setScreen(screen);
        Window().Peer()->move(screen->geometry().topLeft() + QPoint(136, 148));
        QTest::qWait(50);
    }

    // A deal, a tile dragged by the mouse, and a save; the bytes saved.
    QByteArray DealDragAndSave()
    {
        ScratchFolder folder("lettrino-screens");
        ClickButton(Window().BStart);
        const std::vector<TSpielstein*> tiles = Tiles();
        EXPECT_EQ(tiles.size(), 20u);
        const QPoint grab(tiles[3]->Left() + 7, tiles[3]->Top() + 11);
        gui::Press(Window(), grab);
        gui::Move(Window(), grab + QPoint(20, 40));
        gui::Move(Window(), grab + QPoint(141, 173));
        gui::Release(Window(), grab + QPoint(141, 173));
        EXPECT_EQ(tiles[3]->Left(), grab.x() - 7 + 141);
        EXPECT_EQ(tiles[3]->Top(), grab.y() - 11 + 173);
        ClickButton(Window().BSpeichern);
        QFile saved("Lettrino.dat");
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        return saved.readAll();
    }
};

TEST_F(TwoScreens, MovedToTheOtherScreenTheWindowDrawsForItAndDecodesItsPicturesThen)
{
    ASSERT_EQ(Ratio(), 2.0);
    Window().WaitForPictures();
    EXPECT_TRUE(Window().IMGlettrino->UndecodedJpeg(2).isNull());
    EXPECT_FALSE(Window().IMGlettrino->UndecodedJpeg(1).isNull()) << "decoded for a screen it is not on";

    MoveToScreen(1);
    ASSERT_EQ(Ratio(), 1.0);
    const QImage shot = Window().Peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(658, 394));
    const QImage banner = DecodeJpeg(TitleBanner()).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 606; x += 3)
            ASSERT_EQ(shot.pixel(27 + x, y), banner.pixel(x, y)) << x << "," << y;
    EXPECT_TRUE(Window().IMGlettrino->UndecodedJpeg(1).isNull());

    MoveToScreen(0);
    ASSERT_EQ(Ratio(), 2.0);
    EXPECT_EQ(Window().Peer()->grab().size(), QSize(1316, 788));
}

TEST_F(TwoScreens, ADealAndADragSaveTheSameBytesAtScaleTwoAndAtScaleOne)
{
    ASSERT_EQ(Ratio(), 2.0);
    const QByteArray atTwo = DealDragAndSave();
    MoveToScreen(1);
    ASSERT_EQ(Ratio(), 1.0);
    const QByteArray atOne = DealDragAndSave();
    EXPECT_FALSE(atOne.isEmpty());
    EXPECT_TRUE(atTwo == atOne);
}

} // namespace
