/*
 * Checks how a control takes over settings from its parent and when it stops doing so. The first
 * test goes through the font in detail. The second runs one scenario over a table of settings,
 * whose lambdas hide which property is being set, read or switched back to following. Both build
 * small trees under a form that is never shown, so the values travel between the controls without
 * any window.
 */
#include "platform/controls/Button.h"
#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(ControlFont, ChangingTheFontTurnsParentFontOffAndParentChangesReachFollowers)
{
    TForm form(nullptr);
    form.Font().SetName("Parent Font");
    auto* follower = new TButton(&form);
    auto* own = new TButton(&form);
    follower->SetParent(&form);
    own->SetParent(&form);
    // Assigning a height to the control itself is what clears its ParentFont flag; nothing here
    // clears it by hand.
    own->Font().SetHeight(-20);

    EXPECT_TRUE(follower->ParentFont());
    EXPECT_FALSE(own->ParentFont());
    form.Font().SetHeight(-15);
    EXPECT_EQ(follower->Font().Height(), -15);
    // Only the height changed on the form, yet the name set before the buttons had a parent must
    // arrive too: the whole font is followed.
    EXPECT_EQ(follower->Font().Name(), "Parent Font");
    EXPECT_EQ(own->Font().Height(), -20);
}

// Each setting that follows the parent: how to set it, read it and turn its Parent* flag on,
// and two values of it, a and b, b not the default.
struct InheritedSetting {
    const char* name;
    std::function<void(TControl&, int)> set;
    std::function<int(const TControl&)> get;
    std::function<void(TControl&, bool)> setFromParent;
    std::function<bool(const TControl&)> fromParent;
    int a;
    int b;
};

// The scenario needs a and b to differ, or a value that never arrived would look like one that
// did. The font entry negates on the way in and out, so 15 is stored as height -15 and read back
// as 15.
const InheritedSetting kInheritedSettings[] = {
    {"Font", [](TControl& c, int v) { c.Font().SetHeight(-v); }, [](const TControl& c) { return -c.Font().Height(); },
        [](TControl& c, bool on) { c.SetParentFont(on); }, [](const TControl& c) { return c.ParentFont(); }, 15, 19},
    {"ShowHint", [](TControl& c, int v) { c.SetShowHint(v != 0); }, [](const TControl& c) { return c.ShowHint() ? 1 : 0; },
        [](TControl& c, bool on) { c.SetParentShowHint(on); }, [](const TControl& c) { return c.ParentShowHint(); }, 0, 1},
    {"BiDiMode", [](TControl& c, int v) { c.SetBiDiMode(static_cast<TBiDiMode>(v)); },
        [](const TControl& c) { return static_cast<int>(c.BiDiMode()); },
        [](TControl& c, bool on) { c.SetParentBiDiMode(on); }, [](const TControl& c) { return c.ParentBiDiMode(); }, 2, 1},
};

TEST(ControlInheritedSettings, FollowTheParentDownEveryLevelUntilTheChildHasItsOwn)
{
    for (const InheritedSetting& s : kInheritedSettings) {
        SCOPED_TRACE(s.name);
        TForm form(nullptr);
        auto* follower = new TWinControl(&form);
        auto* grandchild = new TButton(&form);
        auto* own = new TButton(&form);
        follower->SetParent(&form);
        grandchild->SetParent(follower);
        own->SetParent(&form);
        // For ShowHint a is 0, the value a new control has anyway, so the flag must go off even
        // when the assignment changes nothing.
        s.set(*own, s.a);
        EXPECT_FALSE(s.fromParent(*own)) << "a value of its own turns the flag off";

        s.set(form, s.b);
        EXPECT_EQ(s.get(*follower), s.b);
        EXPECT_EQ(s.get(*grandchild), s.b) << "passed on through the follower";
        EXPECT_EQ(s.get(*own), s.a);
        EXPECT_TRUE(s.fromParent(*grandchild));

        s.set(*follower, s.a);
        EXPECT_EQ(s.get(*grandchild), s.a);
        // The form already holds b; going through a first makes both assignments real changes that
        // could wrongly reach the follower.
        s.set(form, s.a);
        s.set(form, s.b);
        EXPECT_EQ(s.get(*follower), s.a);
        EXPECT_EQ(s.get(*grandchild), s.a) << "follows its own parent, not the form";

        // Turning the flag back on must fetch the form's b at once and hand it on to the
        // grandchild, with no new change on the form.
        s.setFromParent(*follower, true);
        EXPECT_EQ(s.get(*follower), s.b);
        EXPECT_EQ(s.get(*grandchild), s.b);

        // A control that gets a parent takes the parent's value at once.
        auto* late = new TButton(&form);
        s.set(*late, s.a);
        s.setFromParent(*late, true);
        EXPECT_EQ(s.get(*late), s.a) << "nothing to follow without a parent";
        late->SetParent(&form);
        EXPECT_EQ(s.get(*late), s.b);
    }
}

} // namespace
