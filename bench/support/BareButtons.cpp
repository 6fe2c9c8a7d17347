/*
 * Makes push buttons as children of a widget and deletes them through kept pointers, so the widget
 * must outlive them.
 */
#include "bench/support/BareButtons.h"

#include <QPushButton>

namespace bench {

void BareButtons::Make(std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        auto* b = new QPushButton(QString(QChar(static_cast<char16_t>('A' + i % 26))), parent_);
        // The index restarts with each call: i = 21 gives x = 60, the same place as i = 1.
        b->setGeometry(static_cast<int>(30 * (i % 20 + 1)), 30, 30, 30);
        b->show();
        buttons_.push_back(b);
    }
}

void BareButtons::DestroyNewest(std::size_t count)
{
    for (; count > 0 && !buttons_.empty(); --count) {
        delete buttons_.back();
        buttons_.pop_back();
    }
}

} // namespace bench
