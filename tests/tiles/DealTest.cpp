/*
 * Clicks the two dealing buttons of the real main window and checks the tiles that result: places,
 * letters, stacking, focus and tab order. The fixture points the global RandomizeClock at its own
 * clock field, so a test repeats the letters by leaving that field alone and gets others by
 * changing it. Tiles are read in component-list order, where a newer row follows the older one.
 */
#include "platform/core/Random.h"
#include "support/game/MainWindowTest.h"

#include <array>

namespace {

// Deals with a clock that reads a fixed time, so that the letters can be compared.
class Deal : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        RandomizeClock = [this] { return clock; };
    }
    void TearDown() override
    {
        // The function set in SetUp holds this fixture's address, so the global must let go of it
        // before the fixture is gone.
        RandomizeClock = MillisecondsOfDayUtc;
        MainWindowTest::TearDown();
    }
    // Joins the captions of the tiles from index `from` on: after two deals Letters(20) is the
    // second row alone.
    std::string Letters(std::size_t from = 0) const
    {
        std::string letters;
        const auto tiles = Tiles();
        for (std::size_t i = from; i < tiles.size(); ++i)
            letters += tiles[i]->Caption();
        return letters;
    }

    std::uint32_t clock = 12 * 3600 * 1000;
};

TEST_F(Deal, NeuesSpielDealsARowOfTwentyTilesAcrossTheBanner)
{
    ClickButton(Window().BStart);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        const TSpielstein* tile = tiles[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        EXPECT_EQ((std::array{tile->Left(), tile->Top(), tile->Width(), tile->Height()}),
            (std::array{30 * (i + 1), 30, 30, 30}));
        ASSERT_EQ(tile->Caption().size(), 1u);
        EXPECT_GE(tile->Caption()[0], 'A');
        EXPECT_LE(tile->Caption()[0], 'Z');
        EXPECT_EQ(tile->Owner(), &Window());
        EXPECT_EQ(tile->Parent(), &Window());
        EXPECT_TRUE(tile->HandleAllocated());
        EXPECT_EQ(tile->Peer()->geometry(), QRect(30 * (i + 1), 30, 30, 30));
        EXPECT_TRUE(tile->ParentFont());
        EXPECT_TRUE(tile->OnMouseDown && tile->OnMouseMove && tile->OnMouseUp);
        EXPECT_FALSE(static_cast<bool>(tile->OnClick));
        // The five buttons hold the first five tab places; the row follows from left to right.
        EXPECT_EQ(tile->TabOrder(), 5 + i);
    }
    EXPECT_TRUE(Window().BStart->Focused());
    EXPECT_TRUE(failures.messages.empty());
}

TEST_F(Deal, NeueBuchstabenAddsARowAboveEverythingNeuesSpielReplacesAll)
{
    ClickButton(Window().BBuchstaben);
    ClickButton(Window().BBuchstaben);
    auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 40u);
    EXPECT_TRUE(Window().BBuchstaben->Focused());
    // The second row lies exactly on the first, above it: a press there reaches the newer tile.
    EXPECT_EQ(tiles[20]->Left(), tiles[0]->Left());
    // A higher stack place is nearer the front: the second row lies over the first, and the first
    // over Bclose.
    EXPECT_GT(gui::StackPlace(Window(), tiles[20]->Peer()), gui::StackPlace(Window(), tiles[0]->Peer()));
    EXPECT_GT(gui::StackPlace(Window(), tiles[0]->Peer()), gui::StackPlace(Window(), Window().Bclose->Peer()));
    gui::Press(Window(), {35, 35});
    EXPECT_TRUE(tiles[20]->Focused());
    gui::Release(Window(), {35, 35});

    // Drag one away, then start a new game: only the twenty new tiles remain, in the row.
    gui::Press(Window(), {65, 35});
    // The press at (65, 35) took a tile at (60, 30) by its point (5, 5), so this move puts it at
    // (295, 195), out of the row.
    gui::Move(Window(), {300, 200});
    gui::Release(Window(), {300, 200});
    ClickButton(Window().BStart);
    tiles = Tiles();
    ASSERT_EQ(tiles.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->Left(), 30 * (i + 1));
    // Twenty tiles and eight others; a tile left over from the earlier deals would raise the
    // counts. The tab list holds the tiles and the five buttons.
    EXPECT_EQ(Window().ComponentCount(), 28);
    EXPECT_EQ(Window().ControlCount(), 28);
    EXPECT_EQ(Window().TabList().size(), 25u);
}

TEST_F(Deal, TabLeadsFromTheButtonsAlongTheRowAndBackToEnde)
{
    ClickButton(Window().BStart);
    const auto tiles = Tiles();
    // The click left the focus on BStart, so the first Tab goes to BSpeichern; after the last tile
    // the order wraps round to Bclose.
    std::vector<TWinControl*> expected = {Window().BSpeichern, Window().BLaden, Window().BBuchstaben};
    expected.insert(expected.end(), tiles.begin(), tiles.end());
    expected.push_back(Window().Bclose);
    for (TWinControl* control : expected) {
        gui::Key(Window(), Qt::Key_Tab);
        ASSERT_EQ(Window().ActiveControl(), control) << control->Caption();
    }
    // Enter and Space on a tile click it, which does nothing.
    gui::Key(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
    gui::Key(Window(), Qt::Key_Return);
    gui::Key(Window(), Qt::Key_Space);
    EXPECT_EQ(Window().ActiveControl(), tiles.back());
    EXPECT_EQ(Tiles().size(), 20u);
    EXPECT_EQ(tiles.back()->Left(), 600);
}

TEST_F(Deal, TheSameClockReadingGivesTheSameLettersAnotherGivesOthers)
{
    ClickButton(Window().BStart);
    const std::string first = Letters();
    ClickButton(Window().BBuchstaben);
    // Each deal seeds anew from the clock, so the second row repeats the first instead of carrying
    // on its sequence.
    EXPECT_EQ(Letters(20), first);
    ClickButton(Window().BStart);
    EXPECT_EQ(Letters(), first);
    clock += 1;
    ClickButton(Window().BStart);
    EXPECT_NE(Letters(), first);
}

TEST_F(Deal, TheKthDrawAfterReseedingLettersTheKthTile)
{
    ClickButton(Window().BStart);
    // Seeding after the click puts the generator back where the deal began; draws of 0 to 25 then
    // give A to Z.
    SetRandSeed(clock);
    std::string expected;
    for (int k = 0; k < 20; ++k)
        expected += static_cast<char>('A' + Random(26));
    EXPECT_EQ(Letters(), expected);
}

} // namespace
