#pragma once
// Which control a Qt peer widget stands for, so that what Qt hands out as a widget (to
// assistive technology, say) leads back to our control.

class QObject;
class QWidget;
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
void MarkPeerOf(QWidget* peer, TWinControl* control);
// The control a widget is the peer of, or none.
TWinControl* ControlOfPeer(const QObject* peer);
