#include "platform/controls/Control.h"

#include "platform/controls/ChildLayers.h"
#include "platform/controls/FailureBoundary.h"
#include "platform/controls/WinControl.h"

namespace {

// Raises an event through the failure boundary. What its handler made appears at once, all of
// it together: a command that deals a row of tiles shows the row in one go.
void Raise(const std::function<void()>& handler)
{
    CallHandler(handler);
    ChildLayers::ShowPending();
}

} // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    font_.Value().OnChange = [this] { FontChanged(); };
}

TControl::~TControl()
{
    SetParent(nullptr);
}

void TControl::SetName(const std::string& value)
{
    // A control still called by its name shows the new name, unless it is being read.
    const bool captionIsName = !Loading() && !Name().empty() && caption_ == Name();
    TComponent::SetName(value);
    if (captionIsName)
        SetCaption(value);
}

void TControl::SetParent(TWinControl* value)
{
    if (value == parent_)
        return;
    if (parent_) {
        parent_->RemoveControl({}, this);
        LeaveTabOrder(*parent_);
    }
    parent_ = value;
    if (value) {
        value->InsertControl({}, this);
        EnterTabOrder(*value);
        FollowParent();
    }
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(Change::Bounds);
}

void TControl::SetCaption(std::string value)
{
    if (value == caption_)
        return;
    caption_ = std::move(value);
    Changed(Change::Caption);
}

void TControl::SetParentFont(bool value)
{
    font_.SetFromParent(value);
    FollowParent();
}

void TControl::FontChanged()
{
    // Any change but the parent's own turns ParentFont off.
    if (!font_.Following())
        font_.SetFromParent(false);
    Changed(Change::Font);
    PassSettingsToChildren();
}

void TControl::SetCursor(TCursor value)
{
    if (value == cursor_)
        return;
    cursor_ = value;
    Changed(Change::Cursor);
}

void TControl::SetShowHint(bool value)
{
    if (showHint_.Set(value))
        PassSettingsToChildren();
}

void TControl::SetParentShowHint(bool value)
{
    showHint_.SetFromParent(value);
    FollowParent();
}

void TControl::SetBiDiMode(TBiDiMode value)
{
    if (biDiMode_.Set(value))
        PassSettingsToChildren();
}

void TControl::SetParentBiDiMode(bool value)
{
    biDiMode_.SetFromParent(value);
    FollowParent();
}

void TControl::FollowParent()
{
    if (!parent_)
        return;
    // A font that changes tells the children itself, through FontChanged.
    font_.Follow(parent_->Font());
    const bool hintChanged = showHint_.Follow(parent_->ShowHint());
    const bool biDiModeChanged = biDiMode_.Follow(parent_->BiDiMode());
    if (hintChanged || biDiModeChanged)
        PassSettingsToChildren();
}

void TControl::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    Changed(Change::Enabled);
}

void TControl::SetVisible(bool value)
{
    if (value == visible_)
        return;
    visible_ = value;
    Changed(Change::Visible);
}

bool TControl::Showing() const
{
    return visible_ && parent_ && parent_->Showing();
}

bool TControl::IsWithin(const TControl* ancestor) const
{
    for (const TControl* c = this; c; c = c->Parent())
        if (c == ancestor)
            return true;
    return false;
}

void TControl::Changed(Change) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Handlers run from a copy: one may destroy this control, and with it the event it came by.
    if (TMouseEvent handler = OnMouseDown)
        Raise([&] { handler(this, button, shift, x, y); });
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (TMouseMoveEvent handler = OnMouseMove)
        Raise([&] { handler(this, shift, x, y); });
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (TMouseEvent handler = OnMouseUp)
        Raise([&] { handler(this, button, shift, x, y); });
}

void TControl::Click()
{
    if (TNotifyEvent handler = OnClick)
        Raise([&] { handler(this); });
}
