/*
 * Keeps the properties common to all controls, hands some of them down from parent to child, and
 * calls the program's mouse and click handlers. Most setters store the value and then report the
 * kind of change to Changed, which does nothing at this level. Font, hint display and reading
 * direction can follow the parent: a change goes through PassToChildren to each child, which takes
 * it over only if it still follows, and passes it on in turn. Handlers run inside CallHandler, so
 * their failures end in the application's display.
 */
#include "platform/Control.h"

#include "platform/Application.h"
#include "platform/WinControl.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl()
{
    // Takes the control out of its parent's list, which would otherwise keep a pointer to it.
    SetParent(nullptr);
}

void TControl::SetName(const std::string& value)
{
    // A control still called by its name shows the new name, unless it is being read.
    const bool captionIsName = !Loading() && !Name().empty() && caption_ == Name();
    // The comparison has to come before this call, which replaces the old name. With name and
    // caption both "Stein1", renaming to "Stein2" changes both; a caption "A" stays. A control
    // without a name keeps its caption when it gets its first one.
    TComponent::SetName(value);
    if (captionIsName)
        SetCaption(value);
}

void TControl::SetParent(TWinControl* value)
{
    if (value == parent_)
        return;
    if (parent_)
        parent_->RemoveControl(this);
    // Set before the calls below, because the three updates read the new parent's values through
    // it. Without a new parent, the values last taken over stay.
    parent_ = value;
    if (value) {
        value->InsertControl(this);
        ParentFontChanged();
        ParentShowHintChanged();
        ParentBiDiModeChanged();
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
    // Reported once, after all four values are in place.
    Changed(Change::Bounds);
}

void TControl::SetCaption(const std::string& value)
{
    if (value == caption_)
        return;
    caption_ = value;
    Changed(Change::Caption);
}

void TControl::SetParentFont(bool value)
{
    parentFont_ = value;
    ParentFontChanged();
}

void TControl::FontChanged()
{
    // A font changed directly stops following the parent. When the change comes from
    // ParentFontChanged, the flag is set and the control goes on following.
    if (!followingParent_)
        parentFont_ = false;
    Changed(Change::Font);
    PassToChildren(&TControl::ParentFontChanged);
}

void TControl::ParentFontChanged()
{
    if (!parentFont_ || !parent_)
        return;
    followingParent_ = true;
    font_.Assign(parent_->Font());
    followingParent_ = false;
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
    // Comes before the comparison: setting the value a control already has still detaches it from
    // its parent. SetBiDiMode does the same.
    parentShowHint_ = false;
    if (value == showHint_)
        return;
    showHint_ = value;
    PassToChildren(&TControl::ParentShowHintChanged);
}

void TControl::SetParentShowHint(bool value)
{
    parentShowHint_ = value;
    ParentShowHintChanged();
}

void TControl::ParentShowHintChanged()
{
    // Going down ends at a child that does not follow or already has the value, so its own
    // children are not visited.
    if (parentShowHint_ && parent_ && showHint_ != parent_->ShowHint()) {
        showHint_ = parent_->ShowHint();
        PassToChildren(&TControl::ParentShowHintChanged);
    }
}

void TControl::SetBiDiMode(TBiDiMode value)
{
    parentBiDiMode_ = false;
    if (value == biDiMode_)
        return;
    biDiMode_ = value;
    PassToChildren(&TControl::ParentBiDiModeChanged);
}

void TControl::SetParentBiDiMode(bool value)
{
    parentBiDiMode_ = value;
    ParentBiDiModeChanged();
}

void TControl::ParentBiDiModeChanged()
{
    if (parentBiDiMode_ && parent_ && biDiMode_ != parent_->BiDiMode()) {
        biDiMode_ = parent_->BiDiMode();
        PassToChildren(&TControl::ParentBiDiModeChanged);
    }
}

void TControl::PassToChildren(void (TControl::*parentChanged)())
{
    // Only a TWinControl has children; for other controls this does nothing.
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (int i = 0; i < self->ControlCount(); ++i)
            (self->Controls(i)->*parentChanged)();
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
    // Asks up the chain of parents, so one hidden parent is enough for false, and a control
    // without a parent is not showing whatever visible_ says.
    return visible_ && parent_ && parent_->Showing();
}

void TControl::Changed(Change) {}

// An event without a handler is passed over. Once CallHandler returns, no member may be used, in
// this method or the three below.
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Handlers run from a copy: one may destroy this control, and with it the event it came by.
    if (TMouseEvent handler = OnMouseDown)
        CallHandler([&] { handler(this, button, shift, x, y); });
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (TMouseMoveEvent handler = OnMouseMove)
        CallHandler([&] { handler(this, shift, x, y); });
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (TMouseEvent handler = OnMouseUp)
        CallHandler([&] { handler(this, button, shift, x, y); });
}

void TControl::Click()
{
    if (TNotifyEvent handler = OnClick)
        CallHandler([&] { handler(this); });
}
