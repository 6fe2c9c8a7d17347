/*
 * Sends mouse events to the form's window and reads from the journal which control got them, and
 * in its own coordinates. A left press focuses and captures a button, so later events go to it
 * until the release; without capture an event goes to what lies under the pointer. The last two
 * tests have a handler fail or destroy its own button in mid-press, after which the next click
 * must work as usual.
 */
#include "FormFixture.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class MouseRouterTest : public FormFixture {};

TEST_F(MouseRouterTest, LeftPressFocusesCapturesAndClicksOnReleaseOverTheButton)
{
    EXPECT_TRUE(a->Focused()); // the first in tab order, on first showing
    // B's corner is at 100,10, so the window's 110,20 is 10,10 to B.
    gui::Press(*form, {110, 20});
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(LooksDefault(b));
    EXPECT_FALSE(LooksDefault(a));
    EXPECT_EQ(form->CaptureControl(), b);
    EXPECT_TRUE(LooksPressed(b));
    gui::Release(*form, {111, 21});
    EXPECT_FALSE(LooksPressed(b));
    EXPECT_EQ(form->CaptureControl(), nullptr);
    // The press brings a move to the new place first, and on release the click comes before the
    // button-up.
    EXPECT_EQ(journal.Take(), "B:Move 10,10 | B:DownL 10,10 | B:Move 11,11 | B:Click | B:UpL 11,11");
}

TEST_F(MouseRouterTest, CaptureSendsEveryEventToThePressedButtonWherever)
{
    gui::Press(*form, {20, 20});
    journal.Take();
    gui::Move(*form, {120, 20});   // over B: still A's
    gui::Move(*form, {-30, -40});  // outside the window
    EXPECT_FALSE(LooksPressed(a)); // pointer off the button
    gui::Move(*form, {15, 12});
    EXPECT_TRUE(LooksPressed(a));
    gui::Move(*form, {-30, 250});
    gui::Release(*form, {-30, 250});
    // A's corner at 10,10 is subtracted even outside the window: -30,250 becomes -40,240. No click
    // follows, as the release was off the button.
    EXPECT_EQ(journal.Take(), "A:Move 110,10 | A:Move -40,-50 | A:Move 5,2 | A:Move -40,240 | A:UpL -40,240");
}

TEST_F(MouseRouterTest, RightPressCapturesNothingAndLeavesTheFocus)
{
    gui::Press(*form, {110, 20}, Qt::RightButton);
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(form->CaptureControl(), nullptr);
    gui::Move(*form, {200, 150});  // over the form's surface
    gui::Move(*form, {20, 110});   // over C
    gui::Move(*form, {400, 110});  // outside: nobody
    gui::Release(*form, {20, 110}, Qt::RightButton);
    // The second C:Move comes from the release, which brings the pointer back from outside before
    // the button goes up.
    EXPECT_EQ(journal.Take(), "B:Move 10,10 | B:DownR 10,10 | Form:Move 200,150 | C:Move 10,10 | C:Move 10,10 | C:UpR 10,10");
}

TEST_F(MouseRouterTest, SecondPressOfADoubleClickIsAPress)
{
    gui::DoubleClick(*form, {20, 20}, Qt::RightButton);
    EXPECT_EQ(journal.Take(), "A:Move 10,10 | A:DownR 10,10 | A:UpR 10,10 | A:DownR 10,10 double | A:UpR 10,10");
}

TEST_F(MouseRouterTest, AFailingHandlerEndsTheCaptureAndTheProgramGoesOn)
{
    gui::FailureLog failures;
    // Replaces the journal's handler, so no B:DownL is recorded below.
    b->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { throw EReadError("kaputt"); };
    gui::Press(*form, {110, 20});
    EXPECT_EQ(failures.messages, (std::vector<std::string>{"kaputt"}));
    EXPECT_EQ(form->CaptureControl(), nullptr);
    EXPECT_FALSE(LooksPressed(b));
    gui::Release(*form, {110, 20});
    gui::Click(*form, {20, 110});
    // With the capture gone, the release reaches B merely because the pointer is over it, and it
    // makes no click.
    EXPECT_EQ(journal.Take(), "B:Move 10,10 | B:UpL 10,10 | C:Move 10,10 | C:DownL 10,10 | C:Click | C:UpL 10,10");
}

TEST_F(MouseRouterTest, DestroyingTheCapturingButtonInItsOwnHandlerIsSafe)
{
    c->OnClick = [this](TObject*) {
        delete c;
        c = nullptr;
    };
    gui::Click(*form, {20, 110});
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(form->CaptureControl(), nullptr);
    gui::Click(*form, {20, 20});
    // C leaves no click, as its journal handler was replaced, and no button-up, as it was gone by
    // then.
    EXPECT_EQ(journal.Take(), "C:Move 10,10 | C:DownL 10,10 | A:Move 10,10 | A:DownL 10,10 | A:Click | A:UpL 10,10");
}

} // namespace
