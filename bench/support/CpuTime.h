#pragma once
// Processor time for benchmarks: this process's, all its threads, and that of the X server that
// paints for it, once one is counted. The machine is shared, so the processor time is the
// steadier figure; the wall-clock time is what a player waits.

#include <sys/types.h>

#include <chrono>

namespace bench {

// CPU seconds of this process, all its threads.
double ProcessCpu();
// CPU seconds of this process and of the X server counted with it, if there is one.
double CountedCpu();
// From now on the X server with this process id is counted with this process.
void CountServerCpu(pid_t server);

// Wall-clock and CPU time since it was made (or last restarted).
class Stopwatch {
public:
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - wall_).count(); }
    double CpuSeconds() const { return CountedCpu() - cpu_; }

private:
    using Clock = std::chrono::steady_clock;
    // The CPU time is read first: reading it takes a few files, which the wall-clock time leaves out.
    double cpu_ = CountedCpu();
    Clock::time_point wall_ = Clock::now();
};

// The sums of many stopwatches' readings.
struct Totals {
    double wall = 0, cpu = 0;
    void Add(const Stopwatch& s)
    {
        wall += s.Seconds();
        cpu += s.CpuSeconds();
    }
};

} // namespace bench
