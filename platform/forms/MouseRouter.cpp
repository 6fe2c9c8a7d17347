/*
 * Picks a target for each mouse event, converts the position to the target's coordinates and calls
 * its handlers. A captured control replaces the search under the pointer, so capture_ ties a
 * press, the moves after it and the release together. PressLeft sets it, and the left release,
 * CancelCapture or Forget clears it.
 */
#include "platform/forms/MouseRouter.h"

#include "platform/controls/QtInput.h"
#include "platform/core/ComponentRef.h"
#include "platform/forms/Form.h"

#include <QMouseEvent>
#include <QWidget>

void TMouseRouter::Route(const QMouseEvent& event)
{
    const QPointF position = event.position();
    TWinControl* target = capture_ ? capture_ : TargetAt(position);
    // Done before the enabled check, so a disabled control still shows its cursor.
    UpdateCursor(target);
    if (!target || !target->Enabled())
        return;

    const QPointF origin = OriginOf(*target);
    const int x = MouseCoordinate(position.x() - origin.x());
    const int y = MouseCoordinate(position.y() - origin.y());
    // The far edges are outside: with a width of 80, x from 0 to 79 is over the control.
    const bool over = x >= 0 && y >= 0 && x < target->Width() && y < target->Height();
    const TShiftState shift = ShiftStateOf(event);

    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it must press too, or a fast second
    // click would be lost.
    case QEvent::MouseButtonDblClick: {
        const auto button = MouseButtonOf(event.button());
        if (!button || (*button == TMouseButton::mbLeft && !PressLeft(*target)))
            return;
        target->MouseDown(*button, shift, x, y);
        break;
    }
    case QEvent::MouseMove:
        // The button pops up when the pointer is dragged off it and goes down again on return,
        // while the capture stays.
        if (capture_)
            capture_->SetPressed(over);
        target->MouseMove(shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        const auto button = MouseButtonOf(event.button());
        if (!button)
            return;
        if (*button == TMouseButton::mbLeft && capture_) {
            // The capture ends before the click, so the handler runs with none held; target still
            // names the control.
            CancelCapture();
            if (over) {
                const TComponentRef<TWinControl> alive(target);
                target->Click();
                // The click handler may have destroyed the control.
                if (!alive)
                    return;
            }
        }
        target->MouseUp(*button, shift, x, y);
        break;
    }
    default:
        break;
    }
}

bool TMouseRouter::PressLeft(TWinControl& target)
{
    if (!target.CapturesOnLeftPress())
        return true;
    // Focus first; the press goes on only if the focus arrived.
    if (!target.Focused() && target.CanFocus())
        form_.SetActiveControl(&target);
    // A control that cannot take the focus, or lost it again while being told, gets neither the
    // capture nor MouseDown.
    if (!target.Focused())
        return false;
    capture_ = &target;
    target.SetPressed(true);
    return true;
}

void TMouseRouter::CancelCapture()
{
    if (capture_)
        capture_->SetPressed(false);
    capture_ = nullptr;
}

void TMouseRouter::Forget(const TWinControl& leaving)
{
    if (capture_ && capture_->IsWithin(&leaving))
        capture_ = nullptr;
}

TWinControl* TMouseRouter::TargetAt(QPointF position) const
{
    const bool inside = position.x() >= 0 && position.y() >= 0 && position.x() < form_.ClientWidth()
        && position.y() < form_.ClientHeight();
    if (!inside)
        return nullptr;
    // Runs from the last control to the first, because later ones lie on top.
    for (int i = form_.ControlCount() - 1; i >= 0; --i)
        if (TWinControl* found = form_.Controls(i)->WindowedControlAt(position))
            return found;
    return &form_;
}

QPointF TMouseRouter::OriginOf(const TControl& control) const
{
    QPointF origin(0, 0);
    // Stops at the form, whose own Left and Top are screen positions. A button at (10, 5) in a
    // panel at (20, 30) gives (30, 35).
    for (const TControl* c = &control; c && c != &form_; c = c->Parent())
        origin += QPointF(c->Left(), c->Top());
    return origin;
}

void TMouseRouter::UpdateCursor(const TControl* target) const
{
    // With no target, or one that keeps crDefault, the form's cursor is used.
    const TCursor cursor = (target && target->Cursor() != crDefault) ? target->Cursor() : form_.Cursor();
    form_.Peer()->setCursor(CursorShapeOf(cursor));
}
