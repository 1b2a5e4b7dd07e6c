// Seconds on the monotonic clock, which the benchmarks time their runs with.
#pragma once

#include <time.h>

namespace bench {

inline double monotonicSeconds() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
