#pragma once
// Hearing that the display is lost: from Qt's words, from a connection found broken, and from
// the display's socket no longer answering. What the program then does is the ending's (see
// Ending.h); this file only tells whether the display is gone.

#include <QtGlobal>

class QString;

// Works out the socket of the display the program is to use, for WatchedDisplayAnswers to try.
// Before the connection is made; a display that is not named by a socket is never tried.
void ChooseWatchedDisplay();

// Whether the chosen display's socket still takes a connection; true when none was chosen.
// Async-signal-safe: the crash handler asks it.
bool WatchedDisplayAnswers();

// Whether Qt's words are those it says as its connection to the display breaks.
bool QtSaysDisplayIsLost(const QString& text);

// Whether the connection that Qt made is broken; false before the Qt application exists.
bool DisplayConnectionBroken();

// From now on every warning of Qt's is looked at: said as the display went, or said while the
// connection is broken, it ends the program as the display lost; else it goes on to passOn (or
// to stderr, formatted as Qt would, without one).
void WatchForLostDisplay(QtMessageHandler passOn);
