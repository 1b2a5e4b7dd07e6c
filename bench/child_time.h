// Runs a program as the benchmarks compare against it (cat, wg_check): standard output and
// error to /dev/null, and the CPU time the child used, taken from wait4.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildTimes {
    int status = -1;  // the exit status; 128 + the signal's number when a signal ended it
    double cpuSeconds = 0;
    double realSeconds = 0;
};

ChildTimes runTimed(const std::vector<std::string>& command);

}  // namespace bench
