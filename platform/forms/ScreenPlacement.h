#pragma once
// Where a form's window goes on a screen that is too small for the place it was designed for:
// wholly on the screen's available area, as near the designed place as it can, and on a screen
// smaller than the window with its top left corner (title bar and close box) on the screen. A
// window that fits at its designed place stays there exactly.

#include <QPoint>
#include <QRect>

class QWidget;

// The top left corner for an outer frame of the given size, designed at the given place.
QPoint PlaceOnScreen(QPoint designed, QSize frame, const QRect& available);

// Moves the top-level window so that its outer frame, as the window system now reports it,
// stands where PlaceOnScreen puts it on the screen of its designed place.
void FitOnScreen(QWidget& window, QPoint designed);

// Fits the window now, and, where the window manager has not framed it yet, once more as soon
// as its frame is known.
void FitOnScreenOnceFramed(QWidget& window, QPoint designed);

// The scale of the screen that a window designed at the given place comes up on: the screen
// under that place, or else the primary screen; 1 without a screen.
qreal RatioOfScreenAt(QPoint designed);
