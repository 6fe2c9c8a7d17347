#pragma once
// Fontconfig reads its configuration and its font caches while Qt connects to the display, and
// takes the design's fonts. A watch beside it ends the program with one line if that does not
// end within a few seconds, wherever the main thread waits for it meanwhile (in Qt's font
// database, say), and ends it as a close would if a signal to end comes first: no form exists
// yet.

#include <future>

// Starts reading the fonts on a thread of their own, with the watch on another; the future is
// ready once the design's fonts are bound (PrepareDesignFonts), to be made current then.
std::future<void> PrepareFontsWithinDeadline();
