#pragma once
// Windows of a benchmark shown on its private X server, and the pointer on them: each figure
// there is a command and everything up to the window being painted and the server having
// caught up with it.

#include <QPoint>

class QWidget;

namespace bench {

// Runs every event that is waiting, paints what is dirty, and waits until the X server has
// done all that it was asked.
void Settle();
// Shows the widget and waits up to five seconds for it to be on the screen, then settles.
void ShowAndWait(QWidget* widget);
// Puts the pointer on a point of the window and lets Qt see it there.
void PointAt(QWidget* window, QPoint at);
// Puts the pointer outside every window of this program.
void PointAway();

} // namespace bench
