#pragma once
// Fitting a form designed at one resolution to this screen, once, while it is built: the
// font follows the screen's pixels per inch, then the layout follows the measured height of
// a "0". Both are logical: on a screen that Qt scales by 2 a "0" of the design's fonts still
// measures 13 and nothing is scaled; only a font really larger (the user's text scaling) scales
// the layout. Pictures keep their pixels; controls added later are never scaled.

#include <QSize>

class TFont;
class TForm;

// The height of a "0" in the font on this screen: the font's line height.
int MeasureTextHeight(const TFont& font);

// First, on a screen whose resolution is not the form's PixelsPerInch, the form's font height
// is scaled by the ratio of the two. Then, if a "0" in that font measures other than the
// form's TextHeight, the client size and each control's bounds and own font are scaled by the
// measured height over the designed one.
void ScaleFormToScreen(TForm& form);

// The largest window, in device pixels along either side, that X11 (and so Qt's X11 client) can
// make.
constexpr int kLargestWindow = 32767;

// The scale a window of the given logical size is shown at, asked for at the given scale on a
// screen of the given size in device pixels. A scale that is not a finite positive number is 1.
// One that makes the window larger than the screen by more than a whole factor, or larger than
// the largest window, gives way to the largest step of a quarter at which the window fits on
// the screen, but never less than 1: at 1 a window larger than its screen is placed as any
// other. Returns 0 where even 1 would be larger than the largest window.
double ScaleThatFits(QSize window, double scale, QSize screenPixels);
