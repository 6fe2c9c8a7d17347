#pragma once
// The real main window, built as start-up builds it and shown, for tests and benchmarks.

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

// The tiles that the component owns, in component-list order.
std::vector<TSpielstein*> TilesOf(const TComponent& owner);
