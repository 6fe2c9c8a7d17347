#pragma once
// The font names the forms are designed with ("MS Sans Serif", "Verdana") are bound in
// fontconfig to DejaVu Sans, a font with the design's metrics (a "0" of 13 pixels in an 11-pixel
// font at 96 dpi). Without the binding fontconfig gives them whatever sans-serif font comes
// first on the machine, and a wider or taller one scales the whole layout.

// Adds the binding to fontconfig's current configuration; call once fontconfig is initialised
// and before Qt's font database first resolves a font. Returns whether fontconfig took it.
bool BindDesignFonts();
