// The console report of a benchmark executable, followed by a summary that sets each
// benchmark's CPU time per iteration against one budget, so `make bench` reads as a report.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class BudgetReporter : public benchmark::ConsoleReporter {
public:
    // measure: what the budget limits (e.g. "keystroke to screen"); budgetSeconds: the most
    // CPU time one iteration of any benchmark may take.
    BudgetReporter(std::string measure, double budgetSeconds);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // False when a benchmark failed or went over the budget.
    bool withinBudget() const;

private:
    struct Figure {
        std::string name;
        std::string label;
        double seconds;
    };
    std::string measure;
    double budget;
    std::vector<Figure> figures;
    std::vector<std::string> failures;
};

// Runs the benchmarks selected on the command line with a BudgetReporter; the exit status.
int runWithBudget(int argc, char** argv, const std::string& measure, double budgetSeconds);
