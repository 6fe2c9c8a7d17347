/*
 * Drives a real form with three buttons through simulated mouse and key input, and checks which
 * control hears what, who holds focus and capture, and how the buttons look. The fixture builds
 * and shows the form, parks the pointer, and only then hooks a shared journal into the controls'
 * event handlers. A test sends input in form coordinates and compares the journal's joined text
 * with the expected sequence, where positions are relative to the control that heard the event. A
 * test that sets its own handler replaces the journal's, so that event is missing from its
 * expected text.
 */
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "support/Gui.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// What reached a control, in order, as "Name:Event x,y".
struct Journal {
    std::vector<std::string> entries;

    // Takes over the control's four handlers. The name is copied now, so a later rename doesn't
    // show, and the handlers hold a pointer to this journal, which must outlive any event they
    // hear.
    void Watch(TControl& control)
    {
        const std::string name = control.Name();
        auto coords = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
        control.OnMouseDown = [this, name, coords](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            // Any button other than the left is written as "R".
            entries.push_back(name + ":Down" + (b == TMouseButton::mbLeft ? "L " : "R ") + coords(x, y)
                + ((s & ssDouble) ? " double" : ""));
        };
        control.OnMouseMove = [this, name, coords](TObject*, TShiftState, int x, int y) {
            entries.push_back(name + ":Move " + coords(x, y));
        };
        control.OnMouseUp = [this, name, coords](TObject*, TMouseButton b, TShiftState, int x, int y) {
            entries.push_back(name + ":Up" + (b == TMouseButton::mbLeft ? "L " : "R ") + coords(x, y));
        };
        control.OnClick = [this, name](TObject*) { entries.push_back(name + ":Click"); };
    }
    // Empties the journal as it joins it, so each call gives only what came since the last one.
    std::string Take()
    {
        std::string all;
        for (const auto& e : entries)
            all += (all.empty() ? "" : " | ") + e;
        entries.clear();
        return all;
    }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application);
        form->SetName("Form");
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        a = AddButton("A", 10, 10, 0);
        b = AddButton("B", 100, 10, 1);
        c = AddButton("C", 10, 100, 2);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Peer()));
        // Every test starts with the pointer over the bare surface, wherever the last one left it.
        gui::Move(*form, {290, 190});
        // Hooked up after the pointer was parked, so that this first move is in no test's journal.
        for (TControl* control : std::initializer_list<TControl*>{form, a, b, c})
            journal.Watch(*control);
    }
    void TearDown() override { delete form; }

    TButton* AddButton(const char* name, int left, int top, int tab)
    {
        auto* button = new TButton(form);
        button->SetName(name);
        button->SetBounds(left, top, 75, 25);
        button->SetParent(form);
        button->SetCaption(name);
        button->SetTabOrder(tab);
        return button;
    }
    // The cast is unchecked: it relies on a TButton's peer being a QPushButton.
    bool LooksPressed(TButton* button) { return static_cast<QPushButton*>(button->Peer())->isDown(); }
    bool LooksDefault(TButton* button) { return static_cast<QPushButton*>(button->Peer())->isDefault(); }

    TForm* form = nullptr;
    TButton* a = nullptr;
    TButton* b = nullptr;
    TButton* c = nullptr;
    Journal journal;
};

TEST_F(FormTest, LeftPressFocusesCapturesAndClicksOnReleaseOverTheButton)
{
    EXPECT_TRUE(a->Focused()); // the first in tab order, on first showing
    gui::Press(*form, {110, 20});
    EXPECT_TRUE(b->Focused());
    EXPECT_TRUE(LooksDefault(b));
    EXPECT_FALSE(LooksDefault(a));
    EXPECT_EQ(form->CaptureControl(), b);
    EXPECT_TRUE(LooksPressed(b));
    gui::Release(*form, {111, 21});
    EXPECT_FALSE(LooksPressed(b));
    EXPECT_EQ(form->CaptureControl(), nullptr);
    // B stands at 100,10, so 110,20 on the form is 10,10 on B. The click comes before the release
    // is reported.
    EXPECT_EQ(journal.Take(), "B:Move 10,10 | B:DownL 10,10 | B:Move 11,11 | B:Click | B:UpL 11,11");
}

TEST_F(FormTest, CaptureSendsEveryEventToThePressedButtonWherever)
{
    gui::Press(*form, {20, 20});
    // Drops the entries of the press itself, leaving only what the capture delivers.
    journal.Take();
    gui::Move(*form, {120, 20});   // over B: still A's
    gui::Move(*form, {-30, -40});  // outside the window
    EXPECT_FALSE(LooksPressed(a)); // pointer off the button
    gui::Move(*form, {15, 12});
    EXPECT_TRUE(LooksPressed(a));
    gui::Move(*form, {-30, 250});
    gui::Release(*form, {-30, 250});
    // A's origin is 10,10, so -30,-40 on the form becomes -40,-50. No click follows, as the button
    // is let go off A.
    EXPECT_EQ(journal.Take(), "A:Move 110,10 | A:Move -40,-50 | A:Move 5,2 | A:Move -40,240 | A:UpL -40,240");
}

TEST_F(FormTest, RightPressCapturesNothingAndLeavesTheFocus)
{
    gui::Press(*form, {110, 20}, Qt::RightButton);
    EXPECT_TRUE(a->Focused());
    EXPECT_EQ(form->CaptureControl(), nullptr);
    gui::Move(*form, {200, 150});  // over the form's surface
    gui::Move(*form, {20, 110});   // over C
    gui::Move(*form, {400, 110});  // outside: nobody
    gui::Release(*form, {20, 110}, Qt::RightButton);
    // The release goes to C, under the pointer, not to B, which was pressed. C's second move is
    // the pointer coming back from outside.
    EXPECT_EQ(journal.Take(), "B:Move 10,10 | B:DownR 10,10 | Form:Move 200,150 | C:Move 10,10 | C:Move 10,10 | C:UpR 10,10");
}

TEST_F(FormTest, SecondPressOfADoubleClickIsAPress)
{
    gui::DoubleClick(*form, {20, 20}, Qt::RightButton);
    EXPECT_EQ(journal.Take(), "A:Move 10,10 | A:DownR 10,10 | A:UpR 10,10 | A:DownR 10,10 double | A:UpR 10,10");
}

TEST_F(FormTest, TabArrowsAndShiftTabWalkTheTabOrderAndWrap)
{
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Right, {}}, {Qt::Key_Down, {}}, {Qt::Key_Left, {}}, {Qt::Key_Up, {}}, {Qt::Key_Up, {}},
    };
    // From A: the third Tab wraps from C to A and Shift+Tab wraps back to C. Right and Down go
    // forward like Tab, Left and Up go back, so the first Up wraps from A to C.
    const std::vector<TButton*> expected = {b, c, a, c, a, b, a, c, b};
    ASSERT_TRUE(a->Focused());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        gui::Key(*form, keys[i].first, keys[i].second);
        EXPECT_EQ(form->ActiveControl(), expected[i]) << "after key " << i;
    }
}

TEST_F(FormTest, EnterAndSpacePressTheFocusedButtonEscapeDoesNothing)
{
    gui::Key(*form, Qt::Key_Return);
    QTest::keyPress(gui::Window(*form), Qt::Key_Space);
    EXPECT_TRUE(LooksPressed(a));
    // This one click is Return's: Space has so far only pushed the button down, and clicks when
    // released.
    EXPECT_EQ(journal.Take(), "A:Click");
    QTest::keyRelease(gui::Window(*form), Qt::Key_Space);
    EXPECT_FALSE(LooksPressed(a));
    gui::Key(*form, Qt::Key_Escape);
    EXPECT_EQ(journal.Take(), "A:Click");
    EXPECT_TRUE(a->Focused());
}

TEST_F(FormTest, AFailingHandlerEndsTheCaptureAndTheProgramGoesOn)
{
    gui::FailureLog failures;
    b->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { throw EReadError("kaputt"); };
    gui::Press(*form, {110, 20});
    EXPECT_EQ(failures.messages, (std::vector<std::string>{"kaputt"}));
    EXPECT_EQ(form->CaptureControl(), nullptr);
    EXPECT_FALSE(LooksPressed(b));
    gui::Release(*form, {110, 20});
    gui::Click(*form, {20, 110});
    // B's press is missing because the throwing handler replaced the journal's. The release still
    // reaches B, which lies under the pointer, but makes no click once the capture is gone.
    EXPECT_EQ(journal.Take(), "B:Move 10,10 | B:UpL 10,10 | C:Move 10,10 | C:DownL 10,10 | C:Click | C:UpL 10,10");
}

TEST_F(FormTest, DestroyingTheCapturingButtonInItsOwnHandlerIsSafe)
{
    c->OnClick = [this](TObject*) {
        delete c;
        c = nullptr;
    };
    gui::Click(*form, {20, 110});
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(form->CaptureControl(), nullptr);
    gui::Click(*form, {20, 20});
    // C's click is missing because the test's handler replaced the journal's, and its release
    // because C no longer exists by then. A then takes a full click as usual.
    EXPECT_EQ(journal.Take(), "C:Move 10,10 | C:DownL 10,10 | A:Move 10,10 | A:DownL 10,10 | A:Click | A:UpL 10,10");
}

} // namespace
