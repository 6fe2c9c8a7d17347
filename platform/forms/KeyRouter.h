#pragma once
// The form's key router: the keys of a dialog. Tab and Shift+Tab, and the arrow keys, move the
// focus along the tab order; Enter clicks the focused push button; Space presses it and, when
// released on the same button, clicks it; Alt+F4 closes the form. Every other key does nothing.

class QKeyEvent;
class TForm;
class TWinControl;

class TKeyRouter {
public:
    explicit TKeyRouter(TForm& form) : form_(form) {}
    TKeyRouter(const TKeyRouter&) = delete;
    TKeyRouter& operator=(const TKeyRouter&) = delete;

    void KeyPress(const QKeyEvent& event);
    void KeyRelease(const QKeyEvent& event);

    // Lets go of a button that Space holds, without a click.
    void CancelSpace();
    // A control is leaving the form: a Space held on it is forgotten.
    void Forget(const TWinControl& leaving);

private:
    TForm& form_;
    TWinControl* spacePressed_ = nullptr;
};
