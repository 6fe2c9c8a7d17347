/*
 * Checks two things a windowed control gets from its parent: a place in the tab order and a native
 * widget, its peer. Tab places shift as siblings move or are destroyed. Peers appear when the form
 * is shown, or at once for a control that joins a shown form.
 */
#include "platform/controls/Button.h"
#include "platform/forms/Form.h"
#include "support/Gui.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(WinControl, TabOrderIsThePlaceInTheParentsListAndMinusOneWithoutParent)
{
    TForm form(nullptr);
    auto* a = new TButton(&form);
    auto* b = new TButton(&form);
    auto* c = new TButton(&form);
    EXPECT_EQ(a->TabOrder(), -1);
    for (TButton* button : {a, b, c})
        button->SetParent(&form);
    EXPECT_EQ(c->TabOrder(), 2);
    c->SetTabOrder(0);
    // C moves from place 2 to 0, which pushes A from 0 to 1 and B from 1 to 2.
    EXPECT_EQ((std::vector<int>{a->TabOrder(), b->TabOrder(), c->TabOrder()}), (std::vector<int>{1, 2, 0}));
    delete c;
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(b->TabOrder(), 1);

    // While loading, a value is only stored; the control joins at the end when it gets a parent.
    auto* loaded = new TButton(&form);
    loaded->BeginLoading();
    loaded->SetTabOrder(0);
    loaded->EndLoading();
    loaded->SetParent(&form);
    // A and B hold 0 and 1, so the new control gets 2 and the stored 0 has no effect.
    EXPECT_EQ(loaded->TabOrder(), 2);
}

TEST(WinControl, PeerOnlyOnceTheParentIsShownAndGoneWithTheControl)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetClientWidth(100);
    form->SetClientHeight(100);
    auto* early = new TButton(form.get());
    early->SetParent(form.get());
    auto* orphan = new TButton(form.get());
    EXPECT_FALSE(early->HandleAllocated());

    form->Show();
    EXPECT_TRUE(early->HandleAllocated());
    EXPECT_FALSE(orphan->HandleAllocated());

    auto* late = new TButton(form.get());
    late->SetParent(form.get());
    ASSERT_TRUE(late->HandleAllocated());
    // A control that gets its parent later lies above every earlier sibling.
    EXPECT_GT(gui::StackPlace(*form, late->Peer()), gui::StackPlace(*form, early->Peer()));

    // QPointer turns null when its widget is destroyed, so it can still be asked after the delete,
    // where a raw pointer would dangle.
    QPointer<QWidget> peer = late->Peer();
    delete late;
    EXPECT_TRUE(peer.isNull());
}

} // namespace
