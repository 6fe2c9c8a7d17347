#pragma once
// What a form's border style asks of the window manager beyond Qt's window flags. Qt always
// offers a window's frame for resizing and gives it a window menu; a tool window or a dialog
// keeps its size and shows a close box as its only button, so their frame hints are written
// here, over Qt's, after Qt wrote its own and before the window is mapped.

#include "platform/core/Types.h"

class QWidget;

// Writes the frame hints of a top-level widget's native window (making it if need be).
// Does nothing on platforms other than X11, or for styles that Qt's own hints serve.
void ApplyFrameHints(QWidget* window, TFormBorderStyle style);
