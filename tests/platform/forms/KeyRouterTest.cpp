#include "FormFixture.h"

#include <gtest/gtest.h>

namespace {

class KeyRouterTest : public FormFixture {};

TEST_F(KeyRouterTest, TabArrowsAndShiftTabWalkTheTabOrderAndWrap)
{
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Right, {}}, {Qt::Key_Down, {}}, {Qt::Key_Left, {}}, {Qt::Key_Up, {}}, {Qt::Key_Up, {}},
    };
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
    QTest::keyPress(gui::Window(*form), Qt::Key_Space);
    EXPECT_TRUE(LooksPressed(a));
    EXPECT_EQ(journal.Take(), "A:Click");
    QTest::keyRelease(gui::Window(*form), Qt::Key_Space);
    EXPECT_FALSE(LooksPressed(a));
    gui::Key(*form, Qt::Key_Escape);
    EXPECT_EQ(journal.Take(), "A:Click");
    EXPECT_TRUE(a->Focused());
}

} // namespace
