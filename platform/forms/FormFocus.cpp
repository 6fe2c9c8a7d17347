/*
 * Holds one pointer to the focused control and reports its changes. A tab-order move picks a
 * control and then goes through SetActiveControl, so it is reported like a direct one, while a
 * departing control is dropped silently. The listener is a single slot shared by all forms.
 */
#include "platform/forms/FormFocus.h"

#include "platform/forms/Form.h"

#include <algorithm>
#include <vector>

namespace {

constinit TFocusListener focusListener = nullptr;

} // namespace

void SetFocusListener(TFocusListener listener)
{
    focusListener = listener;
}

void TellFocusListener(TForm& form, TWinControl* focused)
{
    if (focusListener)
        focusListener(form, focused);
}

void TFormFocus::SetActiveControl(TWinControl* control)
{
    if (control == active_)
        return;
    TWinControl* old = active_;
    // Stored before anyone is told, so a callback that asks for the active control already gets
    // the new one.
    active_ = control;
    if (old)
        TellFocusChanged(*old);
    if (control)
        TellFocusChanged(*control);
    TellFocusListener(form_, control);
}

bool TFormFocus::ScopeShowing() const
{
    return form_.Showing();
}

TWinControl& TFormFocus::ScopeControl()
{
    return form_;
}

void TFormFocus::SelectNext(bool forward)
{
    std::vector<TWinControl*> stops;
    for (TWinControl* c : form_.TabList())
        if (c->TabStop() && c->CanFocus())
            stops.push_back(c);
    if (stops.empty())
        return;
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    const auto it = std::find(stops.begin(), stops.end(), active_);
    // Stepping back adds n - 1 to keep the remainder from going negative: of three stops, index 0
    // goes to (0 + 2) % 3 = 2.
    std::ptrdiff_t next;
    if (it == stops.end())
        next = forward ? 0 : n - 1;
    else
        next = ((it - stops.begin()) + (forward ? 1 : n - 1)) % n;
    SetActiveControl(stops[static_cast<std::size_t>(next)]);
}

void TFormFocus::Forget(const TWinControl& leaving)
{
    if (active_ && active_->IsWithin(&leaving))
        active_ = nullptr;
}
