#pragma once
// The form's mouse router: it decides for every mouse event which control gets it, by the
// rules of the Windows push button, and delivers it once.
//
// A left press on a control that takes the capture (a push button) first gives it the focus
// and goes on only if the focus arrived; then the control holds the capture, with the pressed
// look, until the left button is released. While it does, every event goes to it, wherever the
// pointer is, with coordinates relative to it. The release gives up the capture and clicks it
// if the pointer is over it. Without capture an event goes to the topmost windowed control
// under the pointer, to the form itself over its surface, and to nobody outside the client
// area.

#include <QPointF>

class QMouseEvent;
class TControl;
class TForm;
class TWinControl;

class TMouseRouter {
public:
    explicit TMouseRouter(TForm& form) : form_(form) {}
    TMouseRouter(const TMouseRouter&) = delete;
    TMouseRouter& operator=(const TMouseRouter&) = delete;

    void Route(const QMouseEvent& event);

    TWinControl* Capture() const { return capture_; }
    // Ends the capture and the pressed look.
    void CancelCapture();
    // A control is leaving the form: a capture within it ends, without the look changing.
    void Forget(const TWinControl& leaving);

private:
    // The control an event at this client position goes to, without capture.
    TWinControl* TargetAt(QPointF position) const;
    // The position of a control's top-left corner in the form's client area.
    QPointF OriginOf(const TControl& control) const;
    // Focus, capture and the pressed look for a left press; false if the press goes no further.
    bool PressLeft(TWinControl& target);
    void UpdateCursor(const TControl* target) const;

    TForm& form_;
    TWinControl* capture_ = nullptr;
};
