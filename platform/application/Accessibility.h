#pragma once
// What assistive technology is told, through Qt's accessibility framework. The form decides
// focus, keys and the mouse by its own rules and its Qt peers take no input; so their
// accessible objects answer from our controls' data instead of the widgets': a form's window is
// a frame named by its caption, holding its windowed controls in stacking order, wherever their
// widgets hang; a push button (so every tile) is a push button named by its caption, focusable
// while it can take the focus, focused exactly while its form has it focused, and its press
// action clicks it as a click by mouse or key does, through the failure boundary. A message
// box, the failure display's, is an alert. The pictures, drawn on the form's surface, say nothing.

class QWidget;
class TForm;
class TWinControl;

// A peer widget that knows its control from the start. Others are marked by a property, which
// costs a tile's peer, made tens of thousands of times over, a good part of its making.
class KnowsItsControl {
public:
    explicit KnowsItsControl(TWinControl* control) : control_(control) {}
    virtual ~KnowsItsControl() = default;
    TWinControl* Control() const { return control_; }

private:
    TWinControl* control_;
};

// Marks a widget as the peer of a control, before anything is asked of the widget.
void SetAccessiblePeer(QWidget* peer, TWinControl* control);

// The form's focus has moved to this control, or to none: a focus event for it.
void AccessibleFocusMoved(TForm& form, TWinControl* focused);
