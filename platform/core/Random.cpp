#include "platform/core/Random.h"

#include <chrono>

namespace {

// PCG32 (O'Neill): small, fast, and good enough that every letter is equally likely.
struct Pcg32 {
    std::uint64_t state = 0;
    static constexpr std::uint64_t kIncrement = 1442695040888963407ull;

    void Seed(std::uint32_t seed)
    {
        state = 0;
        Next();
        state += seed;
        Next();
    }
    std::uint32_t Next()
    {
        const std::uint64_t old = state;
        state = old * 6364136223846793005ull + kIncrement;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

Pcg32 generator;

} // namespace

std::uint32_t MillisecondsOfDayUtc()
{
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(now.count() % (24LL * 60 * 60 * 1000));
}

std::function<std::uint32_t()> RandomizeClock = MillisecondsOfDayUtc;

void Randomize()
{
    SetRandSeed(RandomizeClock());
}

void SetRandSeed(std::uint32_t seed)
{
    generator.Seed(seed);
}

int Random(int bound)
{
    if (bound < 1)
        return 0;
    // Draws in the top partial block of 2^32 are thrown back, so no value is favoured.
    const auto range = static_cast<std::uint32_t>(bound);
    const std::uint32_t limit = -range % range;
    for (;;) {
        const std::uint32_t draw = generator.Next();
        if (draw >= limit)
            return static_cast<int>(draw % range);
    }
}
