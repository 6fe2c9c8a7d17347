#pragma once
// The run time's one pseudo-random generator. Randomize sets its whole state from the time of
// day of the system clock (UTC) to the millisecond; Random draws uniformly below a bound.

#include <cstdint>
#include <functional>

// Milliseconds since midnight, UTC, of the system clock.
std::uint32_t MillisecondsOfDayUtc();

// Where Randomize reads the clock; tests put a fixed clock here.
extern std::function<std::uint32_t()> RandomizeClock;

void Randomize();
// Sets the whole generator state from a seed; the same seed gives the same draws.
void SetRandSeed(std::uint32_t seed);
// An integer r with 0 <= r < bound, every value equally likely; 0 for a bound below 1.
int Random(int bound);
