#pragma once
// The floor that the commands which make tiles are measured against.

#include <cstddef>
#include <cstdint>
#include <vector>

class QPushButton;
class QWidget;

namespace bench {

// Bare push buttons on a widget, lettered and placed in rows of twenty as tiles are: the floor
// of the commands that make tiles. Destroyed from the newest to the oldest, with the object.
class BareButtons {
public:
    explicit BareButtons(QWidget* parent) : parent_(parent) {}
    ~BareButtons() { Destroy(); }
    BareButtons(const BareButtons&) = delete;
    BareButtons& operator=(const BareButtons&) = delete;

    // Makes and shows count more.
    void Make(std::int64_t count);
    void DestroyNewest(std::size_t count);
    void Destroy() { DestroyNewest(buttons_.size()); }

private:
    QWidget* parent_;
    std::vector<QPushButton*> buttons_;
};

} // namespace bench
