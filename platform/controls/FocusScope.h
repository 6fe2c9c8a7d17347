#pragma once
// What holds the keyboard focus of the windowed controls below it: a form does. A control finds
// its scope by asking its parents (TWinControl::FocusScope), so that it need not know the form.

#include "platform/controls/WinControl.h"

class TFocusScope {
public:
    // The control that holds the focus here, or none.
    virtual TWinControl* ActiveControl() const = 0;
    // Gives the focus to the control, or to none.
    virtual void SetActiveControl(TWinControl* control) = 0;
    // Whether the window is shown: only then can a control in it take the focus.
    virtual bool ScopeShowing() const = 0;
    // The windowed control whose window this is.
    virtual TWinControl& ScopeControl() = 0;

protected:
    ~TFocusScope() = default;
    // Tells a control that the focus came to it or left it, so that it can change its look.
    static void TellFocusChanged(TWinControl& control) { control.FocusChanged(Badge<TFocusScope>{}); }
};
