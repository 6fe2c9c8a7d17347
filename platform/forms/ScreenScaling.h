#pragma once
// Fitting a form designed at one resolution to this screen, once, while it is built: the
// font follows the screen's pixels per inch, then the layout follows the measured height of
// a "0". Both are logical: on a screen that Qt scales by 2 a "0" of the design's fonts still
// measures 13 and nothing is scaled; only a font really larger (the user's text scaling) scales
// the layout. Pictures keep their pixels; controls added later are never scaled.

class TFont;
class TForm;

// The height of a "0" in the font on this screen: the font's line height.
int MeasureTextHeight(const TFont& font);

// First, on a screen whose resolution is not the form's PixelsPerInch, the form's font height
// is scaled by the ratio of the two. Then, if a "0" in that font measures other than the
// form's TextHeight, the client size and each control's bounds and own font are scaled by the
// measured height over the designed one.
void ScaleFormToScreen(TForm& form);
