#include "platform/accessibility/ShownControlIndex.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every question of the index asked against a plain row of flags: each slot's flag, how many are
// shown before each place, and which slot is the shown one with k before it, for every k.
void ExpectSameAs(const ShownControlIndex& index, const std::vector<bool>& model)
{
    const int size = static_cast<int>(model.size());
    ASSERT_EQ(index.Size(), size);
    int before = 0;
    std::vector<int> shownSlots;
    for (int slot = 0; slot < size; ++slot) {
        EXPECT_EQ(index.Shown(slot), model[static_cast<std::size_t>(slot)]) << "slot " << slot;
        EXPECT_EQ(index.Before(slot), before) << "before slot " << slot;
        if (model[static_cast<std::size_t>(slot)]) {
            ++before;
            shownSlots.push_back(slot);
        }
    }
    EXPECT_EQ(index.Before(size), before) << "before the end";
    EXPECT_EQ(index.Total(), before);
    for (int k = 0; k < static_cast<int>(shownSlots.size()); ++k)
        EXPECT_EQ(index.Find(k), shownSlots[static_cast<std::size_t>(k)]) << "shown one with " << k << " before";
}

struct Step {
    enum Kind { Append, Set, Clear } kind;
    int slot;   // for Set; for Append, how many to append
    bool shown; // for Append and Set
};

struct Case {
    const char* what;
    std::vector<Step> steps;
};

TEST(ShownControlIndex, AnswersAsARowOfFlagsDoesThroughEveryChange)
{
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one shown, one hidden", {{Step::Append, 1, true}, {Step::Append, 1, false}}},
        // Across the sizes where the tree gains a level (1, 2, 4, 8, 16 ...).
        {"seventeen shown", {{Step::Append, 17, true}}},
        {"seventeen hidden, then every third shown",
            {{Step::Append, 17, false}, {Step::Set, 0, true}, {Step::Set, 3, true}, {Step::Set, 6, true},
                {Step::Set, 9, true}, {Step::Set, 12, true}, {Step::Set, 15, true}}},
        {"the first and the last hidden and shown again",
            {{Step::Append, 16, true}, {Step::Set, 0, false}, {Step::Set, 15, false}, {Step::Set, 0, true},
                {Step::Set, 15, true}}},
        {"set to what it is already", {{Step::Append, 5, true}, {Step::Set, 2, true}, {Step::Append, 3, false},
                                          {Step::Set, 6, false}}},
        {"appended after changes in the middle",
            {{Step::Append, 7, true}, {Step::Set, 3, false}, {Step::Set, 5, false}, {Step::Append, 9, true},
                {Step::Set, 12, false}, {Step::Append, 1, false}}},
        {"cleared and built again", {{Step::Append, 9, true}, {Step::Set, 4, false}, {Step::Clear, 0, false},
                                        {Step::Append, 3, false}, {Step::Set, 1, true}}},
        {"a row of 1000 with a hidden stretch", {{Step::Append, 1000, true}, {Step::Set, 511, false},
                                                    {Step::Set, 512, false}, {Step::Set, 513, false},
                                                    {Step::Set, 999, false}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ShownControlIndex index;
        std::vector<bool> model;
        for (const Step& step : test.steps) {
            switch (step.kind) {
            case Step::Append:
                for (int i = 0; i < step.slot; ++i) {
                    index.Append(step.shown);
                    model.push_back(step.shown);
                }
                break;
            case Step::Set:
                index.Set(step.slot, step.shown);
                model[static_cast<std::size_t>(step.slot)] = step.shown;
                break;
            case Step::Clear:
                index.Clear();
                model.clear();
                break;
            }
            ExpectSameAs(index, model);
            if (HasFailure())
                return;
        }
        ExpectSameAs(index, model);
    }
}

// Every row of up to ten slots, each built by appending and then by setting each slot in turn,
// so that every pattern of shown and hidden meets every place of the tree.
TEST(ShownControlIndex, AnswersForEveryPatternOfShownAndHiddenUpToTenSlots)
{
    for (int size = 0; size <= 10; ++size)
        for (unsigned pattern = 0; pattern < (1u << size); ++pattern) {
            SCOPED_TRACE("size " + std::to_string(size) + ", pattern " + std::to_string(pattern));
            std::vector<bool> model;
            ShownControlIndex appended;
            ShownControlIndex set;
            for (int slot = 0; slot < size; ++slot) {
                const bool shown = (pattern >> slot & 1u) != 0;
                model.push_back(shown);
                appended.Append(shown);
                set.Append(!shown);
            }
            for (int slot = 0; slot < size; ++slot)
                set.Set(slot, model[static_cast<std::size_t>(slot)]);
            ExpectSameAs(appended, model);
            ExpectSameAs(set, model);
            if (HasFailure())
                return;
        }
}

} // namespace
