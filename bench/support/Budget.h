#pragma once
// The budgets that a benchmark states beside its figures: the most that a figure may be. Each
// is printed as it is checked, on a line of its own under the figure it judges, met or not, so
// that a reader of the log sees it there; the reporter closes the run with how many were met. A
// budget that is not met does not fail the run: benchmarks report, they do not judge.

#include <string>

namespace bench {

// Prints "  budget: met (1.37 x of at most 2 x): <what>", or "NOT met", or "not measured" for
// a figure that is not a number. The figure and the most it may be are in the unit given.
void CheckBudget(const std::string& what, double figure, double most, const std::string& unit);

struct BudgetCount {
    int checked = 0;
    int met = 0;
};
// The budgets checked so far in this process, and how many of them were met.
BudgetCount BudgetsChecked();

} // namespace bench
