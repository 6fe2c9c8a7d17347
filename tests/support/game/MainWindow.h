#pragma once
// The real main window, built as start-up builds it and shown, for tests and benchmarks.

#include <QMouseEvent>

#include <vector>

class TComponent;
class TLettrino1;
class TSpielstein;

// Makes the main window as start-up does, shows it and waits up to five seconds for it to be
// on the screen; destroys it again at the end.
class ShownMainWindow {
public:
    ShownMainWindow();
    ~ShownMainWindow();
    ShownMainWindow(const ShownMainWindow&) = delete;
    ShownMainWindow& operator=(const ShownMainWindow&) = delete;

    // Whether the window came on the screen in time.
    bool Exposed() const { return exposed_; }

private:
    bool exposed_ = false;
};

// The main window's drag state as a press at (15, 15) of a tile leaves it, without the press, and
// as its release leaves it: for benchmarks that time the moves alone.
void StartDragAtGrabPoint();
void EndDrag();
// A pointer move over the main window to d pixels right of and below the grab point of the
// dragged tile, the left button held, made ready to be sent to the form's window as the pointer's
// moves are.
QMouseEvent DragMoveEvent(const TSpielstein& tile, int d);

// The tiles that the component owns, in component-list order.
std::vector<TSpielstein*> TilesOf(const TComponent& owner);
