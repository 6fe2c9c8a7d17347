/*
 * Keeps the tree of windowed controls in step with their Qt widgets, the peers. Each parent holds
 * its children twice: controls_ in stacking order, the last on top, and tabList_ in tab order,
 * where a child's tabIndex_ is its place. A peer is made once the parent is showing and has one,
 * parents before children, and goes in the opposite order. Property changes reach it through
 * Changed and UpdatePeer, and questions of focus climb the parents to the form.
 */
#include "platform/WinControl.h"

#include "platform/Exceptions.h"
#include "platform/Form.h"

#include <QWidget>

#include <algorithm>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Owned components go first, while this control is still whole; children with another owner
    // are then only detached, not deleted. The loop relies on each SetParent(nullptr) taking its
    // control out of controls_.
    DestroyComponents();
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
    // Done here and not left to the base class: a dynamic_cast to TWinControl, as in
    // RemoveControl, still succeeds in this destructor but no longer in TControl's.
    TWinControl::SetParent(nullptr);
    DestroyPeer();
}

void TWinControl::SetParent(TWinControl* value)
{
    if (value == Parent())
        return;
    if (Parent()) {
        // Must run before the link is cut, because the notice climbs through Parent() to reach the
        // form, which may still point to this control.
        Parent()->DescendantLeaving(this);
        DestroyPeer();
    }
    TControl::SetParent(value);
    // Under a parent without a peer nothing is made yet; the parent's own CreatePeer comes back
    // for its children.
    if (value && value->HandleAllocated() && value->Showing())
        CreatePeer();
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        windowed->tabIndex_ = static_cast<int>(tabList_.size());
        tabList_.push_back(windowed);
    }
}

void TWinControl::RemoveControl(TControl* control)
{
    // Controls mostly leave from the end (the newest tiles), so search from there.
    if (auto it = std::find(controls_.rbegin(), controls_.rend(), control); it != controls_.rend())
        controls_.erase(std::next(it).base());
    // Only the controls behind the gap move up: taking index 1 out of four renumbers 1 and 2.
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        const int index = windowed->tabIndex_;
        tabList_.erase(tabList_.begin() + index);
        windowed->tabIndex_ = -1;
        RenumberTabList(index, static_cast<int>(tabList_.size()));
    }
}

void TWinControl::RenumberTabList(int from, int to)
{
    for (int i = from; i < to; ++i)
        tabList_[static_cast<std::size_t>(i)]->tabIndex_ = i;
}

void TWinControl::SetTabOrder(int value)
{
    if (Loading() || !Parent())
        return;
    auto& list = Parent()->tabList_;
    const int current = TabOrder();
    const int last = static_cast<int>(list.size()) - 1;
    // A negative or too large value means the last place.
    const int target = (value < 0 || value > last) ? last : value;
    if (current < 0 || current == target)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, this);
    // Only the span between the two places has shifted. Moving A to 2 in A B C D gives B C A D, so
    // 0 to 2 are renumbered and D keeps 3.
    Parent()->RenumberTabList(std::min(current, target), std::max(current, target) + 1);
}

bool TWinControl::CanFocus() const
{
    // ParentForm starts at the parent, so a form without a parent cannot take the focus itself.
    const TForm* form = ParentForm();
    if (!form || !form->Showing())
        return false;
    for (const TWinControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    const TForm* form = ParentForm();
    return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
    TForm* form = ParentForm();
    if (!form || !CanFocus())
        throw EInvalidOperation(msg::CannotFocus);
    form->SetActiveControl(this);
}

TForm* TWinControl::ParentForm() const
{
    for (TWinControl* c = Parent(); c; c = c->Parent())
        if (auto* form = dynamic_cast<TForm*>(c))
            return form;
    return nullptr;
}

QWidget* TWinControl::CreatePeerWidget(QWidget* parentWidget)
{
    return new QWidget(parentWidget);
}

void TWinControl::CreatePeer()
{
    // A second call keeps an existing peer and only fills in those missing below it.
    if (!peer_) {
        peer_ = CreatePeerWidget(Parent() ? Parent()->Peer() : nullptr);
        for (Change what : {Change::Bounds, Change::Caption, Change::Font, Change::Enabled})
            UpdatePeer(what);
        // A form without a parent stays hidden here, since only Show may bring it up.
        if (Parent())
            peer_->setVisible(Visible());
    }
    // Qt places a newer sibling widget above the older ones, so going through controls_ in order
    // gives the widgets the same stacking.
    for (TControl* c : controls_)
        if (auto* windowed = dynamic_cast<TWinControl*>(c))
            windowed->CreatePeer();
}

void TWinControl::DestroyPeer()
{
    if (!peer_)
        return;
    // Deleting a QWidget deletes its child widgets too, so the children must let go of their peers
    // first or their peer_ would dangle.
    for (TControl* c : controls_)
        if (auto* windowed = dynamic_cast<TWinControl*>(c))
            windowed->DestroyPeer();
    delete peer_;
    peer_ = nullptr;
}

void TWinControl::Changed(Change what)
{
    // A change made before there is a peer is not lost, as CreatePeer applies the current values.
    if (peer_)
        UpdatePeer(what);
}

void TWinControl::UpdatePeer(Change what)
{
    switch (what) {
    case Change::Bounds:
        peer_->setGeometry(Left(), Top(), Width(), Height());
        break;
    case Change::Font: {
        peer_->setFont(Font().ToQFont());
        QPalette palette = peer_->palette();
        palette.setColor(QPalette::ButtonText, ToQColor(Font().Color()));
        palette.setColor(QPalette::WindowText, ToQColor(Font().Color()));
        peer_->setPalette(palette);
        break;
    }
    case Change::Visible:
        if (Parent())
            peer_->setVisible(Visible());
        break;
    case Change::Enabled:
        peer_->setEnabled(Enabled());
        break;
    case Change::Caption:
    case Change::Cursor:
        break;
    }
}

void TWinControl::PassSettingsToChildren()
{
    for (TControl* c : controls_)
        c->FollowParent();
}

TWinControl* TWinControl::WindowedControlAt(QPointF pointInParent)
{
    // The cheap test first: most controls are not under the point.
    const QRectF rect(Left(), Top(), Width(), Height());
    if (!rect.contains(pointInParent) || !HandleAllocated() || !Showing())
        return nullptr;
    // Children are placed relative to this control: the point (50, 40) in a control at (30, 10)
    // becomes (20, 30). The search runs backwards to meet the topmost child first.
    const QPointF local = pointInParent - rect.topLeft();
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (TWinControl* found = (*it)->WindowedControlAt(local))
            return found;
    return this;
}

void TWinControl::DescendantLeaving(TWinControl* control)
{
    if (Parent())
        Parent()->DescendantLeaving(control);
}
