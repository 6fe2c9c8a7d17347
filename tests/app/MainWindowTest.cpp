/*
 * Compares the running main window with the values of its design: bounds and order of the
 * controls, captions, fonts, frame, drawn pixels, focus and cursors, and then the ways the program
 * ends. The tests reach the window of their fixture through Window(). Several of them read a
 * property from the component and again from its Qt peer, so a value that is stored but not passed
 * on to the widget is caught. The tests that end the program check Terminated() first and then run
 * the message loop under a time limit.
 */
#include "assets/Assets.h"
#include "platform/controls/Jpeg.h"
#include "platform/forms/ScreenScaling.h"
#include "support/game/MainWindowTest.h"

#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace {

using MainWindow = MainWindowTest;

TEST_F(MainWindow, DesignedControlsStandWhereTheDesignPutsThemInDesignOrder)
{
    struct Row {
        const char* name;
        const char* className;
        int left, top, width, height;
    };
    // The row number is also the component index, so the order of the rows is itself checked: the
    // three pictures come before the five buttons.
    const Row rows[] = {
        {"IMGhg", "TImage", 0, 0, 658, 394},
        {"IMGlettrino", "TImage", 27, 0, 606, 64},
        {"IMGSpielfeld", "TImage", 32, 72, 598, 319},
        {"Bclose", "TButton", 510, 360, 75, 25},
        {"BStart", "TButton", 112, 360, 75, 25},
        {"BSpeichern", "TButton", 350, 360, 75, 25},
        {"BLaden", "TButton", 430, 360, 75, 25},
        {"BBuchstaben", "TButton", 192, 360, 113, 25},
    };
    // Stops the test here on another count, since the loop below indexes both lists up to 7.
    ASSERT_EQ(Window().ComponentCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const Row& row = rows[i];
        auto* c = dynamic_cast<TControl*>(Window().Components(i));
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(c->Name(), row.name);
        EXPECT_EQ(c->ClassName(), row.className);
        EXPECT_EQ(c->Parent(), &Window());
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        EXPECT_EQ((std::array{c->Left(), c->Top(), c->Width(), c->Height()}),
            (std::array{row.left, row.top, row.width, row.height}));
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            const QRect peer = w->Peer()->geometry();
            EXPECT_EQ(peer, QRect(row.left, row.top, row.width, row.height));
        }
    }
}

TEST_F(MainWindow, ButtonsCarryTheirCaptionsCursorsTabOrderFontAndHandlers)
{
    struct Row {
        // A pointer to member, so that each row names its button without a window at hand;
        // Window().*row.field finds it in the current one.
        TButton* TLettrino1::*field;
        const char* caption;
        TCursor cursor;
        int tabOrder;
    };
    // Tab order does not follow the places on the screen: BBuchstaben stands right beside BStart
    // but comes last, with 4.
    const Row rows[] = {
        {&TLettrino1::Bclose, "Ende", crCross, 0},
        {&TLettrino1::BStart, "Neues Spiel", crHandPoint, 1},
        {&TLettrino1::BSpeichern, "Speichern", crHandPoint, 2},
        {&TLettrino1::BLaden, "Laden", crHandPoint, 3},
        {&TLettrino1::BBuchstaben, "Neue Buchstaben", crHandPoint, 4},
    };
    for (const Row& row : rows) {
        TButton* button = Window().*row.field;
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(button->Caption(), row.caption);
        EXPECT_EQ(static_cast<QPushButton*>(button->Peer())->text().toStdString(), row.caption);
        EXPECT_EQ(button->Cursor(), row.cursor);
        EXPECT_EQ(button->TabOrder(), row.tabOrder);
        EXPECT_FALSE(button->ParentFont());
        EXPECT_EQ(button->Font().Name(), "Verdana");
        EXPECT_EQ(button->Font().Height(), -11);
        EXPECT_EQ(button->Font().Charset(), ANSI_CHARSET);
        EXPECT_TRUE(button->TabStop());
        EXPECT_FALSE(button->Default());
        EXPECT_TRUE(static_cast<bool>(button->OnClick));
        EXPECT_FALSE(static_cast<bool>(button->OnMouseDown));
    }
}

TEST_F(MainWindow, IsAFixedToolWindowOfTheDesignedSizeFontAndPlace)
{
    QWidget* peer = Window().Peer();
    EXPECT_EQ(peer->windowTitle(), "Lettrino");
    EXPECT_EQ(peer->size(), QSize(658, 394));
    EXPECT_EQ(peer->minimumSize(), peer->maximumSize()); // no sizing border
    const Qt::WindowFlags flags = peer->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Window().Left(), 136);
    EXPECT_EQ(Window().Top(), 148);
    EXPECT_EQ(peer->pos(), QPoint(136, 148));
    EXPECT_EQ(Window().Color(), clMenu);
    EXPECT_EQ(Window().Font().Name(), "MS Sans Serif");
    EXPECT_EQ(Window().Font().Height(), -11);
    EXPECT_EQ(Window().Font().Charset(), DEFAULT_CHARSET);
    EXPECT_FALSE(Window().Icon().isNull());
    // On this 96-pixels-per-inch screen a "0" of the window font is 13 high: nothing scaled.
    EXPECT_EQ(MeasureTextHeight(Window().Font()), 13);
    EXPECT_EQ(Window().ClientWidth(), 658);
    EXPECT_EQ(Window().ClientHeight(), 394);
}

TEST_F(MainWindow, PicturesAreDrawnAtTheirPlacesCutOffAndBeneathTheButtons)
{
    // All four images are brought to RGB32, so that pixel() values compare like with like.
    const QImage shot = Window().Peer()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background = DecodeJpeg(BackgroundPicture()).convertToFormat(QImage::Format_RGB32);
    const QImage banner = DecodeJpeg(TitleBanner()).convertToFormat(QImage::Format_RGB32);
    const QImage board = DecodeJpeg(BoardPicture()).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(658, 394));

    // Columns 627 to 629 of the board control show the background beneath it.
    for (int y = 72; y <= 390; ++y)
        for (int x = 627; x <= 629; ++x)
            ASSERT_EQ(shot.pixel(x, y), background.pixel(x, y)) << x << "," << y;
    // The board and the banner, pixel for pixel, where no button covers them.
    for (int y = 72; y <= 350; y += 7)
        for (int x = 32; x <= 626; x += 5)
            ASSERT_EQ(shot.pixel(x, y), board.pixel(x - 32, y - 72)) << x << "," << y;
    // The banner control starts at x = 27 and is 606 by 64, so window columns 27 to 632 are banner
    // columns 0 to 605, and rows 0 to 63 are its full height.
    for (int y = 0; y <= 63; ++y)
        for (int x = 27; x <= 632; x += 3)
            ASSERT_EQ(shot.pixel(x, y), banner.pixel(x - 27, y)) << x << "," << y;
    // The background's top-left corner and its last shown column and row.
    EXPECT_EQ(shot.pixel(0, 0), background.pixel(0, 0));
    EXPECT_EQ(shot.pixel(657, 393), background.pixel(657, 393));
    // Every button lies above the board picture.
    int covered = 0;
    // The line at y = 372 crosses BStart over its whole width, 112 to 186, and lies on board row
    // 300. Single button pixels may happen to match the board, so more than 40 of the 75 must
    // differ, not all of them.
    for (int x = 112; x <= 186; ++x)
        covered += shot.pixel(x, 372) != board.pixel(x - 32, 372 - 72);
    EXPECT_GT(covered, 40);
}

// Each repaint draws every pixel beneath it, and a part repainted alone (as under a dragged
// tile) is the same pixels there as the whole window. The parts lie across the board's right
// edge, the banner's and the board's edges, inside the board, and on the margin.
TEST_F(MainWindow, EveryRepaintDrawsEachPixelAsTheWholeDoes)
{
    EXPECT_EQ(gui::RepaintFault(Window().Peer(), {QRect(610, 100, 40, 40), QRect(100, 50, 40, 40), QRect(301, 201, 30, 30), QRect(10, 200, 30, 30)}), "");
}

TEST_F(MainWindow, FocusStartsOnEndeAndTabWalksTheButtonsBothWaysWithWrap)
{
    EXPECT_TRUE(Window().Bclose->Focused());
    // Starting from Bclose at tab order 0, four steps reach 4, the fifth wraps to Bclose and the
    // sixth stands on BStart. The backward walk below goes on from there, so it depends on this
    // one ending on BStart.
    const std::vector<TButton*> forwards = {Window().BStart, Window().BSpeichern, Window().BLaden,
        Window().BBuchstaben, Window().Bclose, Window().BStart};
    for (TButton* expected : forwards) {
        gui::Key(Window(), Qt::Key_Tab);
        EXPECT_EQ(Window().ActiveControl(), expected) << expected->Caption();
    }
    const std::vector<TButton*> backwards = {Window().Bclose, Window().BBuchstaben, Window().BLaden};
    for (TButton* expected : backwards) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        gui::Key(Window(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Window().ActiveControl(), expected) << expected->Caption();
    }
}

TEST_F(MainWindow, TheCursorIsACrossOverEndeAHandOverTheOtherButtonsAnArrowElsewhere)
{
    const std::pair<QPoint, Qt::CursorShape> cases[] = {
        {gui::CentreOf(*Window().Bclose), Qt::CrossCursor},
        {gui::CentreOf(*Window().BStart), Qt::PointingHandCursor},
        {gui::CentreOf(*Window().BBuchstaben), Qt::PointingHandCursor},
        {{300, 200}, Qt::ArrowCursor},
        {{5, 5}, Qt::ArrowCursor},
    };
    for (const auto& [at, shape] : cases) {
        gui::Move(Window(), at);
        // The shape is read from the window's own widget, also while the pointer is over a button.
        EXPECT_EQ(Window().Peer()->cursor().shape(), shape) << at.x() << "," << at.y();
    }
}

// Runs the message loop as start-up does; true if it ended by itself within a few seconds.
bool MessageLoopEnds()
{
    // Tells the two ways out of Run() apart: the guard sets it before it forces the loop to end,
    // so a loop that hangs gives false instead of blocking the test run.
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    guard.start(5000);
    Application->Run();
    return !timedOut;
}

TEST_F(MainWindow, EnterRightAfterStartEndsTheProgram)
{
    ASSERT_FALSE(Application->Terminated());
    // No button is the default one, but focus starts on Bclose, so Enter goes to that button.
    gui::Key(Window(), Qt::Key_Return);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(MessageLoopEnds());
}

TEST_F(MainWindow, EndeTheCloseBoxAndAltF4EachEndTheProgram)
{
    // Each way calls Window() only when it runs, so it acts on the window that the loop has just
    // set up and not on an earlier one.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Ende", [this] { ClickButton(Window().Bclose); }},
        {"close box", [this] { Window().Peer()->close(); }},
        {"Alt+F4", [this] { gui::Key(Window(), Qt::Key_F4, Qt::AltModifier); }},
    };
    for (const auto& [name, way] : ways) {
        // Each way ends the application, so the next needs a fresh one. The first round discards
        // the unused window from the fixture's own SetUp, and the last window is left to its final
        // TearDown.
        TearDown();
        SetUp();
        ASSERT_FALSE(Application->Terminated());
        way();
        EXPECT_TRUE(Application->Terminated()) << name;
        EXPECT_TRUE(MessageLoopEnds()) << name;
        EXPECT_TRUE(failures.messages.empty());
    }
}

} // namespace
