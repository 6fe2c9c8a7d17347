#pragma once
// The font names the forms are designed with ("MS Sans Serif", "Verdana") are bound in
// fontconfig to DejaVu Sans, a font with the design's metrics (a "0" of 13 pixels in an 11-pixel
// font at 96 dpi). Without the binding fontconfig gives them whatever sans-serif font comes
// first on the machine, and a wider or taller one scales the whole layout.

// Adds the binding to fontconfig's current configuration; call once fontconfig is initialised
// and before Qt's font database first resolves a font. Returns whether fontconfig took it.
bool BindDesignFonts();

// The same binding, on a thread of its own while Qt connects: reads fontconfig's configuration
// and caches into a configuration of the program's own and binds the names there. The current
// configuration is not touched meanwhile: a platform that fails to connect before Qt takes the
// next in its list destroys it, with whatever another thread was reading from it or had bound.
void PrepareDesignFonts();

// Makes the configuration PrepareDesignFonts() made the current one, for Qt's font database;
// call once Qt has connected and PrepareDesignFonts() has returned, before a font is resolved.
void UseDesignFonts();
