#pragma once
// Qt's input in the class library's terms: mouse buttons, the shift state, mouse coordinates
// and cursor shapes.

#include "platform/core/Types.h"

#include <QtCore/qnamespace.h>

#include <optional>

class QMouseEvent;

// The button of a press or release; none for buttons the library does not know.
std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button);
// The modifier keys and buttons held, and the double-click flag on the second press.
TShiftState ShiftStateOf(const QMouseEvent& event);
// Mouse positions reach controls as 16-bit signed values, widened.
int MouseCoordinate(double value);
Qt::CursorShape CursorShapeOf(TCursor cursor);
