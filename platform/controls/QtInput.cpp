/*
 * Maps Qt's mouse buttons, event state and positions to the class library's values, and the
 * library's cursors to Qt's shapes. The functions keep no state, so they can be called in any
 * order. A button or cursor without a counterpart falls to a default: no button, or the arrow.
 */
#include "platform/controls/QtInput.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return TMouseButton::mbLeft;
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return std::nullopt;
    }
}

TShiftState ShiftStateOf(const QMouseEvent& event)
{
    TShiftState shift = 0;
    const auto mods = event.modifiers();
    if (mods & Qt::ShiftModifier) shift |= ssShift;
    if (mods & Qt::AltModifier) shift |= ssAlt;
    if (mods & Qt::ControlModifier) shift |= ssCtrl;
    const auto buttons = event.buttons();
    // Qt reports the buttons as they are after the event, so a press includes its own button while
    // a release no longer does.
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    if (event.type() == QEvent::MouseButtonDblClick) shift |= ssDouble;
    return shift;
}

int MouseCoordinate(double value)
{
    // Taken wide first: a control far off the window may put the pointer further from it than
    // an int reaches. The 16-bit value wraps as before.
    const double floored = std::clamp(std::floor(value), -0x1p62, 0x1p62);
    // Flooring has already sent -0.5 to -1, not 0. Narrowing keeps the low 16 bits: 40000.7
    // becomes 40000 and then 40000 - 65536 = -25536.
    return static_cast<std::int16_t>(static_cast<std::int64_t>(floored));
}

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    // Qt names the diagonals by slash direction: BDiag is the one rising to the right, FDiag the
    // one falling.
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}
