#pragma once
// Which of a row of slots, one a control, are shown, counted in a Fenwick tree: how many are
// shown before a slot, and which slot is the shown one with k before it, each in time
// logarithmic in the row. A form's children are asked for by their places among the shown ones,
// thousands of times over as a screen reader walks them.

#include <cstddef>
#include <vector>

class ShownControlIndex {
public:
    int Size() const { return static_cast<int>(shown_.size()); }
    int Total() const { return total_; }
    bool Shown(int slot) const { return shown_[static_cast<std::size_t>(slot)]; }

    // Adds a slot at the end of the row.
    void Append(bool shown);
    void Set(int slot, bool shown);
    void Clear();
    // How many slots before this one are shown; slot from 0 to Size().
    int Before(int slot) const;
    // The shown slot with k shown before it; k below Total().
    int Find(int k) const;

private:
    std::vector<bool> shown_;
    std::vector<int> tree_;
    int total_ = 0;
};
