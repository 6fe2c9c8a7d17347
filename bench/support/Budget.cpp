/*
 * Judges each figure against its limit as it comes in and keeps one running count for the process,
 * which the reporter reads at the end.
 */
#include "bench/support/Budget.h"

#include <cmath>
#include <cstdio>

namespace bench {
namespace {

BudgetCount& Count()
{
    static BudgetCount count;
    return count;
}

} // namespace

void CheckBudget(const std::string& what, double figure, double most, const std::string& unit)
{
    ++Count().checked;
    // NaN and infinity count as checked but not as met, so a ratio over zero still shows in the
    // tally.
    if (!std::isfinite(figure)) {
        std::printf("  budget: not measured (at most %g %s): %s\n", most, unit.c_str(), what.c_str());
        return;
    }
    const bool met = figure <= most;
    Count().met += met ? 1 : 0;
    std::printf("  budget: %s (%.2f %s of at most %g %s): %s\n", met ? "met" : "NOT met", figure, unit.c_str(), most,
        unit.c_str(), what.c_str());
}

BudgetCount BudgetsChecked()
{
    return Count();
}

} // namespace bench
