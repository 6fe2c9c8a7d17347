#pragma once
// A scale too large for the screen (QT_SCALE_FACTOR, Xft.dpi) would make a window of
// gigabytes, or one larger than the window system takes: the program starts again, once, with
// the scale that fits, before anything of its window is made. A screen too small for the
// window even at scale 1 ends the program with one line that gives the screen's size and the
// size it needs.

// Qt reads its scale once, as it connects: before that, a scale that is not a number Qt would
// use becomes 1.
void TakeOnlyAScaleThatIsANumber();

// Once the main form is built, before it is shown: starts the program again with the
// arguments given (argv as main had it, ending in a null pointer) where the scale does not fit.
void StartAgainAtAScaleThatFits(char** originalArguments);
