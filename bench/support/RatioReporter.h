#pragma once
// The one reporter of every benchmark program: the usual table, and after it the program's own
// summary, lines that set each command against its floor, computed from every run's figures,
// with the budgets that the summary checked beneath them and how many of them were met.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// One benchmark's figures: its real (or manual) time per iteration and its counters.
struct Result {
    double seconds = 0;
    std::map<std::string, double> counters;
    // The counter's value, 0 if the benchmark did not set it.
    double At(const std::string& counter) const;
};

// Every benchmark that ran without error, by its plain name ("BM_Laden/1000": without
// "iterations:5", "real_time" and the like). With --benchmark_repetitions, the median.
class Results {
public:
    const Result* Find(const std::string& name) const;
    const std::map<std::string, Result>& All() const { return results_; }
    void Add(const benchmark::BenchmarkReporter::Run& run);

private:
    std::map<std::string, Result> results_;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Summary = std::function<void(const Results&)>;
    // In colour only on a terminal, so that a log holds plain text.
    explicit RatioReporter(Summary summary);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    Summary summary_;
    Results results_;
};

// Runs the benchmarks that the command line names, with the summary after the table.
int RunBenchmarks(int argc, char** argv, RatioReporter::Summary summary);

} // namespace bench
