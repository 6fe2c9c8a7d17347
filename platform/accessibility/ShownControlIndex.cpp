/*
 * Append and Set keep the flags, the partial sums and the total in step, so Before and Find need
 * only the sums.
 */
#include "platform/accessibility/ShownControlIndex.h"

#include <bit>

void ShownControlIndex::Append(bool shown)
{
    shown_.push_back(shown);
    tree_.push_back(0);
    // Node i (counted from 1) sums the slots (i - lowbit(i), i]: this one and those the nodes
    // beneath it sum.
    const int i = Size();
    // For i = 4 this adds Before(3) - Before(0), slots 0 to 2, read from nodes already filled.
    tree_.back() = (shown ? 1 : 0) + Before(i - 1) - Before(i - (i & -i));
    total_ += shown ? 1 : 0;
}

void ShownControlIndex::Set(int slot, bool shown)
{
    // Without this, setting the same value twice would count it twice.
    if (Shown(slot) == shown)
        return;
    shown_[static_cast<std::size_t>(slot)] = shown;
    const int change = shown ? 1 : -1;
    total_ += change;
    for (int i = slot + 1; i <= Size(); i += i & -i)
        tree_[static_cast<std::size_t>(i - 1)] += change;
}

void ShownControlIndex::Clear()
{
    shown_.clear();
    tree_.clear();
    total_ = 0;
}

int ShownControlIndex::Before(int slot) const
{
    int sum = 0;
    for (int i = slot; i > 0; i -= i & -i)
        sum += tree_[static_cast<std::size_t>(i - 1)];
    return sum;
}

int ShownControlIndex::Find(int k) const
{
    int slot = 0;
    // Shown, hidden, shown with k = 1: step 2 moves slot to 2 and k to 0, step 1 is refused,
    // giving 2.
    for (int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(Size()))); step > 0; step >>= 1)
        if (slot + step <= Size() && tree_[static_cast<std::size_t>(slot + step - 1)] <= k) {
            slot += step;
            k -= tree_[static_cast<std::size_t>(slot - 1)];
        }
    return slot;
}
