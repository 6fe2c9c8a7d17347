/*
 * Sends keys to the form's window and checks where the focus goes, which button is clicked and
 * what the program is offered. Tab and the arrows walk the buttons in tab order, Return and Space
 * press the focused one. Ctrl with an arrow is first put to OnMoveKey, whose answer decides
 * whether the focus walks. Each test starts with the focus on A.
 */
#include "FormFixture.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

class KeyRouterTest : public FormFixture {};

TEST_F(KeyRouterTest, TabArrowsAndShiftTabWalkTheTabOrderAndWrap)
{
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Right, {}}, {Qt::Key_Down, {}}, {Qt::Key_Left, {}}, {Qt::Key_Up, {}}, {Qt::Key_Up, {}},
    };
    // From A: two Tabs reach C and the third wraps to A; Shift+Tab wraps back to C. Right wraps to
    // A, Down goes to B, Left to A, then Up wraps to C and goes on to B.
    const std::vector<TButton*> expected = {b, c, a, c, a, b, a, c, b};
    ASSERT_TRUE(a->Focused());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        gui::Key(*form, keys[i].first, keys[i].second);
        EXPECT_EQ(form->ActiveControl(), expected[i]) << "after key " << i;
    }
}

TEST_F(KeyRouterTest, EnterAndSpacePressTheFocusedButtonEscapeDoesNothing)
{
    gui::Key(*form, Qt::Key_Return);
    // Press and release are sent apart so that the pressed look can be checked in between.
    QTest::keyPress(gui::Window(*form), Qt::Key_Space);
    EXPECT_TRUE(LooksPressed(a));
    // This one click belongs to Return: Space has so far only pressed the button and clicks on
    // release.
    EXPECT_EQ(journal.Take(), "A:Click");
    QTest::keyRelease(gui::Window(*form), Qt::Key_Space);
    EXPECT_FALSE(LooksPressed(a));
    gui::Key(*form, Qt::Key_Escape);
    EXPECT_EQ(journal.Take(), "A:Click");
    EXPECT_TRUE(a->Focused());
}

TEST_F(KeyRouterTest, CtrlArrowsGoFirstToTheProgramForTheFocusedControl)
{
    // Without a taker, Ctrl and Ctrl+Shift with an arrow walk as the plain arrow does.
    gui::Key(*form, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(form->ActiveControl(), b);
    gui::Key(*form, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->ActiveControl(), a);

    std::vector<std::string> offered;
    form->Keys().OnMoveKey = [&](TWinControl* sender, TArrowKey key, bool shift) {
        // Indexed by the value of the key, so the names must stand in the order of TArrowKey.
        const char* names[] = {"Left", "Right", "Up", "Down"};
        offered.push_back(sender->Name() + ":" + names[static_cast<int>(key)] + (shift ? "+Shift" : ""));
        // True means the key is taken. B takes what it is offered; for A the walk goes on, which
        // is how Down moves the focus to B.
        return sender == b;
    };
    // A taken key leaves the focus; one the program leaves walks it.
    gui::Key(*form, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(form->ActiveControl(), b);
    gui::Key(*form, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    gui::Key(*form, Qt::Key_Right, Qt::ControlModifier);
    gui::Key(*form, Qt::Key_Up, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(form->ActiveControl(), b);
    EXPECT_EQ(offered, (std::vector<std::string>{"A:Down", "B:Left+Shift", "B:Right", "B:Up"}));
    // The plain arrows, Tab, and Ctrl with Alt are not offered, and keep walking.
    offered.clear();
    gui::Key(*form, Qt::Key_Right);
    gui::Key(*form, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    gui::Key(*form, Qt::Key_Tab, Qt::ControlModifier);
    gui::Key(*form, Qt::Key_Return);
    // Right went to C and Ctrl+Alt+Left back to B; Ctrl+Tab left the focus there, so Return clicks
    // B.
    EXPECT_EQ(form->ActiveControl(), b);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(journal.Take(), "B:Click");
}

TEST_F(KeyRouterTest, AFailureOfTheMoveKeyGoesToTheFailureDisplayAndWalksNothing)
{
    gui::FailureLog failures;
    form->Keys().OnMoveKey = [](TWinControl*, TArrowKey, bool) -> bool { throw EInvalidOperation("Kaputt"); };
    gui::Key(*form, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(failures.messages, std::vector<std::string>{"Kaputt"});
    // A handler answering false would have let Right walk to B; one that throws leaves the focus
    // on A.
    EXPECT_EQ(form->ActiveControl(), a);
}

} // namespace
