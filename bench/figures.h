// Runs the Google Benchmark benchmarks of an executable with the usual console report and keeps
// what the table needs: per benchmark, the time of one iteration and the counters it set.
#pragma once

#include <map>
#include <string>

namespace bench {

struct Figure {
    bool measured = false;  // false when the benchmark failed (or did not run)
    std::string error;
    double cpuSeconds = 0;   // CPU time of one iteration
    double realSeconds = 0;  // real time of one iteration; the manual time where one is used
    std::map<std::string, double> counters;
};

// The benchmarks selected on the command line, run; their figures by name, followed by
// "/" and the arguments for a benchmark that takes some ("BM_Open/400000"). Unknown arguments
// are said on standard error and nothing runs.
std::map<std::string, Figure> runBenchmarks(int argc, char** argv);

}  // namespace bench
