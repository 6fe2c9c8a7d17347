#pragma once
// The form's key router: the keys of a dialog. Tab and Shift+Tab, and the arrow keys, move the
// focus along the tab order; Enter clicks the focused push button; Space presses it and, when
// released on the same button, clicks it; Alt+F4 closes the form. Every other key does nothing.
// Ctrl+arrow and Ctrl+Shift+arrow are offered first to the program, through OnMoveKey, for the
// focused control; what the program does not take walks the focus as the plain arrow does.

#include <functional>

class QKeyEvent;
class TForm;
class TWinControl;

enum class TArrowKey { Left, Right, Up, Down };

class TKeyRouter {
public:
    explicit TKeyRouter(TForm& form) : form_(form) {}
    TKeyRouter(const TKeyRouter&) = delete;
    TKeyRouter& operator=(const TKeyRouter&) = delete;

    // Ctrl+arrow on the focused control, Shift held or not, called through the failure
    // boundary: returns whether the program took the key. A failure counts as taken.
    std::function<bool(TWinControl* Sender, TArrowKey key, bool shift)> OnMoveKey;

    void KeyPress(const QKeyEvent& event);
    void KeyRelease(const QKeyEvent& event);

    // Lets go of a button that Space holds, without a click.
    void CancelSpace();
    // A control is leaving the form: a Space held on it is forgotten.
    void Forget(const TWinControl& leaving);

private:
    // Whether OnMoveKey takes this arrow key with Ctrl held for the focused control.
    bool MoveKeyTaken(const QKeyEvent& event, TArrowKey key);

    TForm& form_;
    TWinControl* spacePressed_ = nullptr;
};
