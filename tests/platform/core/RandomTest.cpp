#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

TEST(Random, EveryValueBelowTheBoundIsEquallyLikely)
{
    // A chi-square test on fixed seeds: the same draws on every run, never a flaky verdict.
    for (std::uint32_t seed : {1u, 86399999u, 43200000u}) {
        SetRandSeed(seed);
        constexpr int kDraws = 26 * 2000;
        std::array<int, 26> counts{};
        for (int i = 0; i < kDraws; ++i) {
            const int r = Random(26);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, 26);
            ++counts[static_cast<std::size_t>(r)];
        }
        double chiSquare = 0;
        for (int count : counts)
            chiSquare += std::pow(count - 2000.0, 2) / 2000.0;
        // 25 degrees of freedom: 52.6 is the 0.1% critical value.
        EXPECT_LT(chiSquare, 52.6) << "seed " << seed;
    }
}

TEST(Random, ReseedingReplacesTheWholeState)
{
    SetRandSeed(7);
    const int a = Random(1000000);
    Random(5);
    SetRandSeed(7);
    EXPECT_EQ(Random(1000000), a);
    EXPECT_EQ(Random(0), 0);
}

} // namespace
