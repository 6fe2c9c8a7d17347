#pragma once
// Connecting to the display: making the Qt application. When Qt cannot reach any display it
// would print several lines and abort; here that is one line on stderr and exit code 1,
// found out by Qt's own connection, not by a second one made only to look. A display of too few
// colours to draw on ends the program the same way, so does a platform without a screen, and
// so does losing the display Qt took, at any moment from the first connection on (heard as
// LostDisplayWatch.h tells).
// The loss ends the program on one path, whichever thread hears of it (EndForLostDisplay in
// Ending.h): Qt's Wayland client hears it on its event thread, X11 on the main thread, Xlib in
// whichever thread called it. The main thread ends the program, once it is back in its message
// loop or calls on the display itself: a save under way, which never waits on the display, is
// finished first.

#include <memory>

class QApplication;

// Makes the Qt application on the display the environment names, once the endings are
// installed. Without a display it can reach, writes "<program>: keine grafische Anzeige ..." as
// one line and ends the process with exit code 1; so does a platform that has no screen, a
// display of fewer than 15 bits a pixel, and, from then on, the connection breaking. argc must
// outlive the application.
std::unique_ptr<QApplication> ConnectToDisplay(int& argc, char** argv);
