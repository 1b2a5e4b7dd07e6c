/*
 * Turns benchmark figures into short text and reports each finished row on standard output and,
 * when the environment names a file, as a line added to it.
 */
#include "bench/bench_table.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

void tableRow(const std::string& measure, const std::string& figure, const std::string& budget,
              const std::string& sideBySide, Verdict verdict) {
    // Indexed by the enumerator's value, so the order must stay that of Verdict; info shows as
    // "-".
    static const char* const names[] = {"ok", "OVER", "FAILED", "-"};
    const char* said = names[static_cast<int>(verdict)];
    std::printf("table: %s: %s (budget %s; %s) %s\n", measure.c_str(), figure.c_str(),
                budget.c_str(), sideBySide.c_str(), said);
    std::fflush(stdout);
    const char* path = std::getenv("WG_BENCH_TABLE");
    if (!path) return;
    // Append mode keeps the rows that earlier benchmarks wrote.
    if (std::FILE* table = std::fopen(path, "a")) {
        std::fprintf(table, "%s\t%s\t%s\t%s\t%s\n", measure.c_str(), figure.c_str(), budget.c_str(),
                     sideBySide.c_str(), said);
        std::fclose(table);
    }
}

std::string duration(double seconds) {
    char text[32];
    // The unit follows the size: 0.0005 gives "500.0 us", 0.25 gives "250.00 ms", and exactly
    // 0.001 is already "1.00 ms".
    if (seconds < 1e-3) {
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    } else if (seconds < 1.0) {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    }
    return text;
}

std::string ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "x %.2f", value);
    return text;
}

}  // namespace bench
