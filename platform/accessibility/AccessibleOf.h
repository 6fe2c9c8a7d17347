#pragma once
// How the accessible objects find a control's accessible object and its form.

class QAccessibleInterface;
class TForm;
class TWinControl;

// The form whose window a control stands in, or none.
TForm* FormOf(const TWinControl& control);
// The accessible object of a control's peer, or none while it has no peer.
QAccessibleInterface* AccessibleOf(const TWinControl* control);
