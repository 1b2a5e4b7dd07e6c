/*
 * Runs the selected benchmarks with a console reporter that also copies each result into a map.
 * runBenchmarks owns the map and Collector fills it through a reference while the library reports,
 * so the map has to outlive the reporter.
 */
#include "bench/figures.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace bench {
namespace {

// Colours only on a terminal: `make bench` output is often kept in a file.
class Collector : public benchmark::ConsoleReporter {
public:
    explicit Collector(std::map<std::string, Figure>& figures)
        : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
          figures_(figures) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions: only the per-run figures count, not their mean or spread.
            if (run.run_type != Run::RT_Iteration) continue;
            // The key is made of the function name and arguments alone, so repetitions of a
            // benchmark share one entry and a later one overwrites the times.
            const std::string& args = run.run_name.args;
            Figure& figure =
                figures_[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
            // The entry exists by now, so a failed benchmark is found in the map with its message
            // rather than missing from it.
            if (run.error_occurred) {
                figure.error = run.error_message;
                continue;
            }
            // Divides the times down to seconds: for nanoseconds the multiplier is 1e9.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            figure.measured = true;
            figure.cpuSeconds = run.GetAdjustedCPUTime() / unit;
            figure.realSeconds = run.GetAdjustedRealTime() / unit;
            for (const auto& [name, counter] : run.counters) figure.counters[name] = counter.value;
        }
    }

private:
    std::map<std::string, Figure>& figures_;
};

}  // namespace

std::map<std::string, Figure> runBenchmarks(int argc, char** argv) {
    std::map<std::string, Figure> figures;
    benchmark::Initialize(&argc, argv);
    // The map is still empty here, which is how a caller can tell that nothing ran.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return figures;
    Collector collector(figures);
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    return figures;
}

}  // namespace bench
