// The table `make bench` prints at its end: one row per budget, with the figure of this run and
// what was measured side by side with it. Every benchmark adds its rows to the file that
// WG_BENCH_TABLE names (run_all.sh sets it; bench/table.sh does the same for scripts), one row a
// line: the measure, the figure, the budget, the comparison and the verdict, separated by tabs.
#pragma once

#include <string>

namespace bench {

// ok: within its budget; over: not; failed: not measured (the benchmark failed); info: a figure
// without a budget of its own.
enum class Verdict { ok, over, failed, info };

inline Verdict within(bool ok) {
    return ok ? Verdict::ok : Verdict::over;
}

// Adds the row to the table; printed at once as well, so a benchmark run alone shows it.
void tableRow(const std::string& measure, const std::string& figure, const std::string& budget,
              const std::string& sideBySide, Verdict verdict);

// "12.3 us", "4.56 ms", "1.23 s".
std::string duration(double seconds);
// "x 1.52".
std::string ratio(double value);

}  // namespace bench
