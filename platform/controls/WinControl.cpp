#include "platform/controls/WinControl.h"

#include "platform/controls/ChildLayers.h"
#include "platform/controls/FocusScope.h"
#include "platform/controls/PeerLimits.h"
#include "platform/controls/PeerOf.h"
#include "platform/controls/RoomForPeers.h"
#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    DestroyComponents();
    while (!controls_.empty())
        controls_.back()->SetParent(nullptr);
    TWinControl::SetParent(nullptr);
    DestroyPeer();
}

void TWinControl::SetParent(TWinControl* value)
{
    if (value == Parent())
        return;
    const bool peerWanted = value && value->HandleAllocated() && value->Showing();
    // Before anything changes: a control whose peer finds no room keeps the parent it had.
    if (peerWanted)
        EnsureRoomForPeer();
    if (Parent()) {
        Parent()->DescendantLeaving(this);
        DestroyPeer();
    }
    TControl::SetParent(value);
    if (peerWanted)
        CreatePeer();
}

void TWinControl::InsertControl(Badge<TControl>, TControl* control)
{
    controls_.push_back(control);
}

void TWinControl::RemoveControl(Badge<TControl>, TControl* control)
{
    // Controls mostly leave from the end (the newest tiles), so search from there.
    if (auto it = std::find(controls_.rbegin(), controls_.rend(), control); it != controls_.rend())
        controls_.erase(std::next(it).base());
}

void TWinControl::EnterTabOrder(TWinControl& parent)
{
    tabIndex_ = static_cast<int>(parent.tabList_.size());
    parent.tabList_.push_back(this);
}

void TWinControl::LeaveTabOrder(TWinControl& parent)
{
    const int index = tabIndex_;
    parent.tabList_.erase(parent.tabList_.begin() + index);
    tabIndex_ = -1;
    parent.RenumberTabList(index, static_cast<int>(parent.tabList_.size()));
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
    const int target = (value < 0 || value > last) ? last : value;
    if (current < 0 || current == target)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, this);
    Parent()->RenumberTabList(std::min(current, target), std::max(current, target) + 1);
}

bool TWinControl::CanFocus() const
{
    TFocusScope* scope = FocusScope();
    if (!scope || !scope->ScopeShowing())
        return false;
    for (const TWinControl* c = this; c && c != &scope->ScopeControl(); c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const
{
    const TFocusScope* scope = FocusScope();
    return scope && scope->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
    TFocusScope* scope = FocusScope();
    if (!scope || !CanFocus())
        throw EInvalidOperation(msg::CannotFocus);
    scope->SetActiveControl(this);
}

TFocusScope* TWinControl::FocusScope() const
{
    for (TWinControl* c = Parent(); c; c = c->Parent())
        if (TFocusScope* scope = c->OwnFocusScope())
            return scope;
    return nullptr;
}

QWidget* TWinControl::CreatePeerWidget(QWidget* parentWidget)
{
    return new QWidget(parentWidget);
}

void TWinControl::CreatePeer()
{
    if (!peer_) {
        peer_ = CreatePeerWidget(Parent() ? Parent()->PlaceForChildPeer() : nullptr);
        MarkPeerOf(peer_, this);
        for (Change what : {Change::Bounds, Change::Caption, Change::Font, Change::Enabled})
            UpdatePeer(what);
        // Polished now rather than by the request Qt posts for it: polishing a widget posts a
        // layout request to its parent, and each such post walks every event still waiting, a
        // request per widget made since the event loop last ran.
        peer_->ensurePolished();
        if (Parent())
            peer_->setVisible(Visible());
    }
    for (TControl* c : controls_)
        c->ParentPeerCreated({});
}

void TWinControl::DestroyPeer()
{
    if (!peer_)
        return;
    for (TControl* c : controls_)
        c->ParentPeerDestroying({});
    childLayers_.reset();
    QWidget* place = peer_->parentWidget();
    delete peer_;
    peer_ = nullptr;
    if (Parent() && Parent()->childLayers_)
        Parent()->childLayers_->ChildGone(place);
}

void TWinControl::Changed(Change what)
{
    if (peer_)
        UpdatePeer(what);
}

void TWinControl::UpdatePeer(Change what)
{
    switch (what) {
    case Change::Bounds:
        peer_->setGeometry(PeerRect(Left(), Top(), Width(), Height(),
            peer_->parentWidget() ? peer_->parentWidget()->size() : QSize(Width(), Height())));
        break;
    case Change::Font:
        ApplyFont();
        break;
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
        c->FollowParent({});
}

TWinControl* TWinControl::WindowedControlAt(QPointF pointInParent)
{
    // The cheap test first: most controls are not under the point.
    const QRectF rect(Left(), Top(), Width(), Height());
    if (!rect.contains(pointInParent) || !HandleAllocated() || !Showing())
        return nullptr;
    const QPointF local = pointInParent - rect.topLeft();
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if (TWinControl* found = (*it)->WindowedControlAt(local))
            return found;
    return this;
}

QWidget* TWinControl::PlaceForChildPeer()
{
    if (!childLayers_)
        childLayers_ = std::make_unique<ChildLayers>(peer_);
    return childLayers_->PlaceForNewChild();
}

void TWinControl::ApplyFont()
{
    // As with the palette below: a widget that inherits its font shares the font's engine with
    // its siblings, while each font of its own is matched against the font database anew.
    const QFont font = Font().ToQFont();
    const QWidget* above = peer_->parentWidget();
    const QFont inherited = above ? above->font() : QApplication::font(peer_);
    if (font == inherited && font.resolveMask() == inherited.resolveMask()) {
        if (peer_->testAttribute(Qt::WA_SetFont))
            peer_->setFont(QFont());
    } else {
        peer_->setFont(font);
    }
    ApplyTextColour();
    for (TControl* c : controls_)
        if (auto* windowed = dynamic_cast<TWinControl*>(c); windowed && windowed->peer_)
            windowed->ApplyFont();
}

void TWinControl::ApplyTextColour()
{
    // A widget with a palette of its own, and every widget below it, gets a palette that no
    // other widget shares, and the style caches its drawings by palette: a cache entry per tile,
    // and none of them ever used again. So a control sets a palette only where its text colour
    // is not the one it would inherit.
    const QColor colour = ToQColor(Font().Color());
    const QWidget* above = peer_->parentWidget();
    const QPalette inherited = above ? above->palette() : QApplication::palette(peer_);
    if (inherited.color(QPalette::ButtonText) == colour && inherited.color(QPalette::WindowText) == colour) {
        if (peer_->testAttribute(Qt::WA_SetPalette))
            peer_->setPalette(QPalette());
    } else {
        QPalette palette = inherited;
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::WindowText, colour);
        peer_->setPalette(palette);
    }
}

void TWinControl::DescendantLeaving(TWinControl* control)
{
    if (Parent())
        Parent()->DescendantLeaving(control);
}
