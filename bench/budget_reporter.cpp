/*
 * Gathers CPU times while the usual console report is printed, then sets them against one budget.
 * The library calls ReportRuns as results come in, which fills figures and failures, and Finalize
 * at the end, which prints the summary from them. withinBudget reads the same two lists, for the
 * closing line and for the exit status of runWithBudget.
 */
#include "bench/budget_reporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace {

// Milliseconds are the largest unit: 2 seconds reads "2000.00 ms".
std::string duration(double seconds) {
    char text[32];
    if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    return text;
}

}  // namespace

// Colours only on a terminal: `make bench` output is often kept in a file.
BudgetReporter::BudgetReporter(std::string aMeasure, double budgetSeconds)
    : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      measure(std::move(aMeasure)),
      budget(budgetSeconds) {}

void BudgetReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Tested before the run type, so a failed run is listed by name and never gets a figure.
        if (run.error_occurred) {
            failures.push_back(run.benchmark_name());
            continue;
        }
        // Repetitions: only the per-run figures count, not their mean or spread.
        if (run.run_type != Run::RT_Iteration) continue;
        // The adjusted time is per iteration in the run's own unit, and the multiplier is that
        // unit's count in a second: 250 us / 1e6 = 0.00025 s.
        double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        figures.push_back({run.benchmark_name(), run.report_label, seconds});
    }
}

void BudgetReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\n" << measure << ", CPU time per iteration (budget " << duration(budget) << "):\n";
    // The longest name sets the column, and the times end 12 characters after it: with width 10, a
    // name of 6 and "1.50 ms" (7), the padding is 10 - 6 + 12 - 7 = 9 spaces.
    size_t width = 0;
    for (const Figure& f : figures) width = std::max(width, f.name.size());
    const Figure* worst = nullptr;
    for (const Figure& f : figures) {
        std::string d = duration(f.seconds);
        out << "  " << f.name << std::string(width - f.name.size() + 12 - d.size(), ' ') << d
            << (f.seconds <= budget ? "" : "  OVER BUDGET");
        if (!f.label.empty()) out << "  (" << f.label << ")";
        out << "\n";
        // Points into figures, which must not grow during this loop; of equal times the first
        // stays.
        if (!worst || f.seconds > worst->seconds) worst = &f;
    }
    for (const std::string& name : failures) out << "  " << name << "  FAILED\n";
    // One failure decides the closing line, even when the measured figures are all within the
    // budget.
    if (!failures.empty()) {
        out << measure << ": FAILED (" << failures.size() << " benchmarks)\n";
    } else if (!worst) {
        out << measure << ": nothing measured\n";
    } else {
        out << measure << ": " << (withinBudget() ? "within budget" : "OVER BUDGET") << " (worst "
            << duration(worst->seconds) << ", " << worst->name << "; budget " << duration(budget)
            << ")\n";
    }
}

bool BudgetReporter::withinBudget() const {
    if (!failures.empty()) return false;
    return std::all_of(figures.begin(), figures.end(),
                       [this](const Figure& f) { return f.seconds <= budget; });
}

int runWithBudget(int argc, char** argv, const std::string& measure, double budgetSeconds) {
    // Initialize takes the flags it knows out of argv, so what is left beyond the program name is
    // unknown and ends the run with status 1 before a benchmark starts.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BudgetReporter reporter(measure, budgetSeconds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.withinBudget() ? 0 : 1;
}
