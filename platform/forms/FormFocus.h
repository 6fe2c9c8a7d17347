#pragma once
// The keyboard focus of a form: which of its windowed controls holds it, and moving it along
// the form's tab order. Each control that gains or loses the focus is told, so that it can
// change its look.

class TForm;
class TWinControl;

class TFormFocus {
public:
    explicit TFormFocus(TForm& form) : form_(form) {}
    TFormFocus(const TFormFocus&) = delete;
    TFormFocus& operator=(const TFormFocus&) = delete;

    TWinControl* Active() const { return active_; }
    // Gives the focus to the control, or to none.
    void SetActive(TWinControl* control);
    // Moves the focus to the next (or previous) tab stop in tab order that can take it,
    // wrapping around; with no focus yet, to the first (or last) one.
    void SelectNext(bool forward);
    // A control is leaving the form: a focus within it goes to none, without telling anyone.
    void Forget(const TWinControl& leaving);

private:
    TForm& form_;
    TWinControl* active_ = nullptr;
};
