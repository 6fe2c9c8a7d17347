#include "support/ScratchFolder.h"
#include "support/game/MainWindowTest.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/application/Application.h"

#include <QAccessible>
#include <QtTest/qtestkeyboard.h>

#include <filesystem>

namespace {

// The game played by keys alone, through real key events on the window: a dealt row, and the
// focus walked to a tile as a player without a mouse walks it.
class KeyboardPlay : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        InstallAccessibility(Application->Title());
        // From "Ende": Tab to "Neues Spiel", Space deals, four Tabs reach the first tile.
        gui::Key(Window(), Qt::Key_Tab);
        gui::Key(Window(), Qt::Key_Space);
        ASSERT_EQ(Tiles().size(), 20u);
        for (int i = 0; i < 4; ++i)
            gui::Key(Window(), Qt::Key_Tab);
        ASSERT_EQ(Window().ActiveControl(), Tile(0));
    }
    TSpielstein* Tile(int i) const { return Tiles()[static_cast<std::size_t>(i)]; }
    static QPoint Place(const TControl* c) { return {c->Left(), c->Top()}; }
    static QString Description(const TWinControl* c)
    {
        return QAccessible::queryAccessibleInterface(c->Peer())->text(QAccessible::Description);
    }
    // A key held down: its press, presses repeated by the keyboard, then its release.
    void Hold(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats)
    {
        QWindow* window = gui::Window(Window());
        qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers);
        for (int i = 0; i < repeats; ++i)
            qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, QString(), true);
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers);
        QCoreApplication::processEvents();
    }
};

TEST_F(KeyboardPlay, CtrlArrowsMoveTheFocusedTileBySizeOrPixelAndChangeNothingElse)
{
    ScratchFolder folder("lettrino-keys");
    TSpielstein* tile = Tile(0);
    const qsizetype stacked = gui::StackPlace(Window(), tile->Peer());
    Window().Ziehen = true;
    Window().XStart = 7;
    Window().YStart = -3;
    EXPECT_EQ(Description(tile), "auf dem Titelbanner");
    gui::Key(Window(), Qt::Key_Down, Qt::ControlModifier);
    gui::Key(Window(), Qt::Key_Down, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        gui::Key(Window(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Place(tile), QPoint(33, 90));
    EXPECT_EQ(tile->Peer()->pos(), QPoint(33, 90));
    EXPECT_EQ(Description(tile), "Feld A1");
    gui::Key(Window(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    gui::Key(Window(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    gui::Key(Window(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Place(tile), QPoint(62, 89));
    // The tile keeps the focus, its size and its place in the stacking; the drag state and the
    // other tiles are untouched, and nothing is saved.
    EXPECT_EQ(Window().ActiveControl(), tile);
    EXPECT_EQ(tile->Width(), 30);
    EXPECT_EQ(gui::StackPlace(Window(), tile->Peer()), stacked);
    EXPECT_TRUE(Window().Ziehen);
    EXPECT_EQ(Window().XStart, 7);
    EXPECT_EQ(Window().YStart, -3);
    EXPECT_EQ(Place(Tile(1)), QPoint(60, 30));
    EXPECT_FALSE(std::filesystem::exists("Lettrino.dat"));
    EXPECT_TRUE(failures.messages.empty());
}

TEST_F(KeyboardPlay, TheTileStopsAtTheClientAreasEdgesAndHeldKeysRepeat)
{
    TSpielstein* tile = Tile(0);
    Hold(Qt::Key_Right, Qt::ControlModifier, 30);
    EXPECT_EQ(Place(tile), QPoint(628, 30));
    Hold(Qt::Key_Down, Qt::ControlModifier, 30);
    EXPECT_EQ(Place(tile), QPoint(628, 364));
    EXPECT_EQ(Description(tile), "neben dem Spielfeld");
    Hold(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 9);
    EXPECT_EQ(Place(tile), QPoint(618, 364));
    Hold(Qt::Key_Up, Qt::ControlModifier, 30);
    Hold(Qt::Key_Left, Qt::ControlModifier, 30);
    EXPECT_EQ(Place(tile), QPoint(0, 0));
    EXPECT_EQ(Window().ActiveControl(), tile);
}

TEST_F(KeyboardPlay, ATilePartlyOutsideComesBackInButGoesNoFurtherOut)
{
    TSpielstein* tile = Tile(0);
    tile->SetLeft(-20); // as a saved game may hold it
    gui::Key(Window(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Place(tile), QPoint(-20, 30));
    EXPECT_EQ(Description(tile), "teilweise au\u00DFerhalb des Fensters");
    gui::Key(Window(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Place(tile), QPoint(10, 30));
    tile->SetTop(1000);
    EXPECT_EQ(Description(tile), "au\u00DFerhalb des Fensters");
    gui::Key(Window(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Place(tile), QPoint(10, 970));
}

TEST_F(KeyboardPlay, OnAButtonTheKeysWalkAsThePlainArrowsDo)
{
    const std::vector<QPoint> before = [&] {
        std::vector<QPoint> places;
        for (TControl* c : {static_cast<TControl*>(Window().BStart), static_cast<TControl*>(Window().Bclose)})
            places.push_back(Place(c));
        return places;
    }();
    ClickButton(Window().BStart); // a fresh row; "Neues Spiel" holds the focus
    ASSERT_EQ(Window().ActiveControl(), Window().BStart);
    gui::Key(Window(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Window().ActiveControl(), Window().BSpeichern);
    gui::Key(Window(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Window().ActiveControl(), Window().BLaden);
    gui::Key(Window(), Qt::Key_Up, Qt::ControlModifier);
    gui::Key(Window(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Window().ActiveControl(), Window().BStart);
    EXPECT_EQ(Place(Window().BStart), before[0]);
    EXPECT_EQ(Place(Window().Bclose), before[1]);
    // On a tile, the plain arrows and Alt with Ctrl still walk, and move nothing.
    for (int i = 0; i < 4; ++i)
        gui::Key(Window(), Qt::Key_Tab);
    TSpielstein* tile = Tile(0);
    ASSERT_EQ(Window().ActiveControl(), tile);
    gui::Key(Window(), Qt::Key_Right);
    EXPECT_EQ(Window().ActiveControl(), Tile(1));
    gui::Key(Window(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Window().ActiveControl(), tile);
    EXPECT_EQ(Place(tile), QPoint(30, 30));
}

TEST_F(KeyboardPlay, ADragKeepsTheDescriptionCurrent)
{
    TSpielstein* tile = Tile(2);
    gui::Press(Window(), {105, 45});
    gui::Move(Window(), {120, 145});
    EXPECT_EQ(Description(tile), "Feld C2");
    gui::Move(Window(), {305, 245});
    gui::Release(Window(), {305, 245});
    EXPECT_EQ(Description(tile), "Feld G5");
    // The buttons have nothing to say beyond their names.
    EXPECT_EQ(Description(Window().BStart), "");
}

} // namespace
