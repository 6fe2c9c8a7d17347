#pragma once
// Hearing that the display is lost: from Qt's words, from a connection found broken, and from
// the display's socket no longer answering. What the program then does is the ending's (see
// Ending.h); this file only tells whether the display is gone.

#include <QtGlobal>

class QString;

// Before the connection is made: works out the sockets of every display that Qt may take as
// QT_QPA_PLATFORM lists them, for WatchedDisplayAnswers to try; while Qt connects, any of them
// answering is the display still there. A display that is not named by a socket is never tried.
void WatchDisplaysQtMayTake();

// Once the Qt application exists: from then on only the display of the platform Qt took is
// watched. A name of another display beside it, one that has gone, is no loss.
void WatchDisplayQtTook();

// Whether a watched display's socket still takes a connection; true when none is watched.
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
