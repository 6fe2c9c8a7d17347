#pragma once
// The keyboard focus of a form: which of its windowed controls holds it, and moving it along
// the form's tab order. Each control that gains or loses the focus is told, so that it can
// change its look, and so is whoever listens for focus moves (assistive technology).

#include "platform/controls/FocusScope.h"

class TForm;
class TWinControl;

class TFormFocus final : public TFocusScope {
public:
    explicit TFormFocus(TForm& form) : form_(form) {}
    TFormFocus(const TFormFocus&) = delete;
    TFormFocus& operator=(const TFormFocus&) = delete;

    TWinControl* ActiveControl() const override { return active_; }
    void SetActiveControl(TWinControl* control) override;
    bool ScopeShowing() const override;
    TWinControl& ScopeControl() override;

    // Moves the focus to the next (or previous) tab stop in tab order that can take it,
    // wrapping around; with no focus yet, to the first (or last) one.
    void SelectNext(bool forward);
    // A control is leaving the form: a focus within it goes to none, without telling anyone.
    void Forget(const TWinControl& leaving);

private:
    TForm& form_;
    TWinControl* active_ = nullptr;
};

// Hears every move of a form's focus, to a control or to none, and the form's window getting
// Qt's focus back. Accessibility installs one at start-up; until then no one listens.
using TFocusListener = void (*)(TForm& form, TWinControl* focused);
void SetFocusListener(TFocusListener listener);
void TellFocusListener(TForm& form, TWinControl* focused);
