/*
 * Passes each run on to the console table and also stores its figures under a plain name, then
 * hands the stored results to the program's summary when the benchmarks end. The budget tally
 * comes after the summary, because budgets checked there must be in the count. RunBenchmarks ties
 * this together and returns 0 whether or not budgets were met.
 */
#include "bench/support/RatioReporter.h"

#include "bench/support/Budget.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace bench {
namespace {

// "BM_Load/100/iterations:3/real_time_median" -> "BM_Load/100".
std::string PlainName(const benchmark::BenchmarkReporter::Run& run)
{
    std::string name = run.benchmark_name();
    // The aggregate's suffix goes first: it sticks to the last part, and "real_time_median" would
    // not match "real_time" below.
    if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate) {
        const std::string suffix = "_" + run.aggregate_name;
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            name.erase(name.size() - suffix.size());
    }
    std::string plain, part;
    std::istringstream parts(name);
    while (std::getline(parts, part, '/')) {
        if (part.find(':') != std::string::npos || part == "real_time" || part == "manual_time" || part == "process_time")
            continue;
        plain += (plain.empty() ? "" : "/") + part;
    }
    return plain;
}

// Google Benchmark 1.8 replaced a run's error flag with the reason it was skipped.
template <typename Run>
bool WasSkipped(const Run& run)
{
    // The test is made at compile time. It has to sit in a template, since only there may the
    // branch not taken name a member that Run lacks.
    if constexpr (requires { run.skipped; })
        return static_cast<unsigned>(run.skipped) != 0;
    else
        return run.error_occurred;
}

} // namespace

double Result::At(const std::string& counter) const
{
    const auto it = counters.find(counter);
    return it == counters.end() ? 0 : it->second;
}

const Result* Results::Find(const std::string& name) const
{
    // The pointer leads into the map and stays valid while more results are added; null means that
    // no run was stored under this name.
    const auto it = results_.find(name);
    return it == results_.end() ? nullptr : &it->second;
}

void Results::Add(const benchmark::BenchmarkReporter::Run& run)
{
    if (run.iterations <= 0 || WasSkipped(run))
        return;
    // A median comes after the runs it summarises and replaces them; other aggregates say less.
    if (run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate && run.aggregate_name != "median")
        return;
    Result& result = results_[PlainName(run)];
    // The accumulated time covers all iterations: 0.5 s over 1000 iterations is stored as 0.0005
    // s.
    result.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
    for (const auto& [name, counter] : run.counters)
        result.counters[name] = counter.value;
}

RatioReporter::RatioReporter(Summary summary)
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), summary_(std::move(summary))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
        results_.Add(run);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    if (summary_)
        summary_(results_);
    if (const BudgetCount budgets = BudgetsChecked(); budgets.checked > 0)
        std::printf("Budgets: %d of %d met%s\n", budgets.met, budgets.checked,
            budgets.met == budgets.checked ? "" : " (those NOT met are marked above; the run goes on)");
}

int RunBenchmarks(int argc, char** argv, RatioReporter::Summary summary)
{
    // Initialize takes the benchmark flags out of argv before anything runs. The reporter must
    // live through the run, which calls its ReportRuns and Finalize.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
