#include "platform/core/Random.h"
#include "support/game/MainWindowTest.h"

namespace {

// A row of twenty tiles at y 30, x 30, 60, ... 600, and one more row on top of it when asked.
class Drag : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ClickButton(Window().BStart);
        ASSERT_EQ(Tiles().size(), 20u);
    }
    TSpielstein* Tile(int i) const { return Tiles()[static_cast<std::size_t>(i)]; }
    QPoint Place(const TSpielstein* tile) const { return {tile->Left(), tile->Top()}; }
    QPoint On(const TSpielstein* tile, int x, int y) const { return {tile->Left() + x, tile->Top() + y}; }
};

TEST_F(Drag, TheGrabPointStaysUnderThePointerOnADiagonal)
{
    TSpielstein* a = Tile(0);
    gui::Press(Window(), On(a, 5, 25));
    EXPECT_TRUE(Window().Ziehen);
    EXPECT_EQ(Window().XStart, 5);
    EXPECT_EQ(Window().YStart, 25);
    for (QPoint pointer : {QPoint(40, 60), QPoint(120, 140), QPoint(300, 301), QPoint(299, 100)}) {
        gui::Move(Window(), pointer);
        EXPECT_EQ(Place(a), pointer - QPoint(5, 25));
        EXPECT_EQ(a->Peer()->pos(), pointer - QPoint(5, 25));
    }
    gui::Release(Window(), {299, 100});
    EXPECT_FALSE(Window().Ziehen);
    EXPECT_EQ(Place(a), QPoint(294, 75));
    EXPECT_TRUE(a->Focused());
    EXPECT_TRUE(failures.messages.empty());
}

TEST_F(Drag, AMoveAtTheGrabPointMovesNothingAHorizontalOneOnlyLeft)
{
    TSpielstein* a = Tile(3);
    gui::Press(Window(), On(a, 10, 10));
    gui::Move(Window(), On(a, 10, 10));
    EXPECT_EQ(Place(a), QPoint(120, 30));
    gui::Move(Window(), {200, 40});
    EXPECT_EQ(Place(a), QPoint(190, 30));
    gui::Release(Window(), {200, 40});
}

TEST_F(Drag, LeftDragPassesBeneathALaterTileAndTheReleaseOverItEndsTheDrag)
{
    TSpielstein* a = Tile(0);
    TSpielstein* b = Tile(1); // made after a: above it
    gui::Press(Window(), On(a, 15, 15));
    gui::Move(Window(), On(b, 15, 15));
    EXPECT_EQ(Place(a), QPoint(60, 30));
    EXPECT_EQ(Place(b), QPoint(60, 30));
    EXPECT_GT(gui::StackPlace(Window(), b->Peer()), gui::StackPlace(Window(), a->Peer()));
    gui::Release(Window(), On(b, 15, 15));
    EXPECT_FALSE(Window().Ziehen);
    EXPECT_TRUE(a->Focused());
    // Across a button the tile covers it, and a tile made earlier passes beneath.
    gui::Press(Window(), On(Tile(2), 1, 1));
    gui::Move(Window(), {Window().BStart->Left() + 1, Window().BStart->Top() + 1});
    EXPECT_EQ(Place(Tile(2)), QPoint(112, 360));
    gui::Release(Window(), {113, 361});
    gui::Press(Window(), {120, 370});
    EXPECT_TRUE(Tile(2)->Focused());
    gui::Release(Window(), {120, 370});
}

TEST_F(Drag, ALeftDragGoesOnOutsideTheWindowWithNegativePlaces)
{
    TSpielstein* a = Tile(0);
    gui::Press(Window(), On(a, 5, 5));
    gui::Move(Window(), {-100, -50});
    EXPECT_EQ(Place(a), QPoint(-105, -55));
    gui::Move(Window(), {800, 500});
    EXPECT_EQ(Place(a), QPoint(795, 495));
    gui::Release(Window(), {800, 500});
    EXPECT_FALSE(Window().Ziehen);
    // Out of reach now, but still a tile of the window.
    EXPECT_EQ(Tiles().size(), 20u);
}

TEST_F(Drag, ARightDragThatOutrunsItsTileStopsAndATileItReachesJumps)
{
    TSpielstein* a = Tile(0);
    TSpielstein* far = Tile(9); // at 300, 30
    gui::Press(Window(), On(a, 20, 20), Qt::RightButton);
    EXPECT_TRUE(Window().BStart->Focused());
    gui::Move(Window(), On(a, 25, 22)); // still over a: follows
    EXPECT_EQ(Place(a), QPoint(35, 32));
    gui::Move(Window(), {200, 200}); // past its edge, over the board: nothing moves
    EXPECT_EQ(Place(a), QPoint(35, 32));
    gui::Move(Window(), {305, 35}); // over another tile: it jumps by its own grab point
    EXPECT_EQ(Place(far), QPoint(285, 15));
    gui::Move(Window(), {310, 40});
    EXPECT_EQ(Place(far), QPoint(290, 20));
    EXPECT_EQ(Place(a), QPoint(35, 32));
    gui::Release(Window(), {310, 40}, Qt::RightButton);
    EXPECT_FALSE(Window().Ziehen);
}

TEST_F(Drag, ARightPressOnOneTileAndTheReleaseOverAnotherEndsTheDrag)
{
    gui::Press(Window(), On(Tile(0), 5, 5), Qt::RightButton);
    gui::Move(Window(), {200, 200});
    gui::Move(Window(), On(Tile(5), 5, 5));
    const QPoint b = Place(Tile(5));
    gui::Release(Window(), On(Tile(5), 5, 5), Qt::RightButton);
    EXPECT_FALSE(Window().Ziehen);
    EXPECT_EQ(Place(Tile(5)), b);
    EXPECT_EQ(Place(Tile(0)), QPoint(30, 30));
}

TEST_F(Drag, ARightReleaseOffTheTilesLeavesTheDragOnForMovesWithoutButtons)
{
    gui::Press(Window(), On(Tile(0), 4, 6), Qt::RightButton);
    gui::Move(Window(), {200, 200});
    gui::Release(Window(), {200, 200}, Qt::RightButton);
    EXPECT_TRUE(Window().Ziehen);
    gui::Move(Window(), On(Tile(7), 10, 10)); // no button held
    EXPECT_EQ(Place(Tile(7)), QPoint(246, 34));
    gui::Move(Window(), {400, 300});
    EXPECT_EQ(Place(Tile(7)), QPoint(246, 34)); // outran it
    // Commands leave the drag state alone: the first tile a move reaches follows.
    ClickButton(Window().BStart);
    EXPECT_TRUE(Window().Ziehen);
    gui::Move(Window(), {95, 45});
    EXPECT_EQ(Place(Tile(2)), QPoint(91, 39));
    gui::Click(Window(), {95, 45}); // any release that reaches a tile ends it
    EXPECT_FALSE(Window().Ziehen);
}

TEST_F(Drag, ADoubleClickRestartsTheDragWithTheNewGrabPoint)
{
    TSpielstein* a = Tile(0);
    gui::DoubleClick(Window(), On(a, 7, 8));
    EXPECT_FALSE(Window().Ziehen);
    EXPECT_EQ(Window().XStart, 7);

    // The second press, a little off the first, is a press: the drag goes on from its point.
    using gui::RawMouse;
    RawMouse(Window(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, On(a, 9, 9));
    RawMouse(Window(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, On(a, 9, 9));
    QTest::lastMouseTimestamp -= 1000;
    RawMouse(Window(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, On(a, 11, 12));
    EXPECT_TRUE(Window().Ziehen);
    EXPECT_EQ(Window().XStart, 11);
    EXPECT_EQ(Window().YStart, 12);
    RawMouse(Window(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {100, 100});
    EXPECT_EQ(Place(a), QPoint(89, 88));
    RawMouse(Window(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {100, 100});
    EXPECT_FALSE(Window().Ziehen);
}

TEST_F(Drag, ARightClickDuringALeftDragEndsIt)
{
    TSpielstein* a = Tile(0);
    gui::Press(Window(), On(a, 5, 5));
    gui::Move(Window(), {100, 100});
    QTest::mousePress(gui::Window(Window()), Qt::RightButton, {}, {100, 100});
    QTest::mouseRelease(gui::Window(Window()), Qt::RightButton, {}, {100, 100});
    EXPECT_FALSE(Window().Ziehen);
    gui::Move(Window(), {200, 200}); // the left button is still held
    EXPECT_EQ(Place(a), QPoint(95, 95));
    gui::Release(Window(), {200, 200});
}

TEST_F(Drag, AReleaseWithoutAPressChangesNothing)
{
    gui::Press(Window(), {300, 200}, Qt::RightButton); // on the board picture
    gui::Move(Window(), On(Tile(4), 5, 5));
    gui::Release(Window(), On(Tile(4), 5, 5), Qt::RightButton);
    EXPECT_FALSE(Window().Ziehen);
    EXPECT_EQ(Place(Tile(4)), QPoint(150, 30));
}

} // namespace
