// Writes the benchmarks' data directory (see bench_data.h) for the scripts: make_bench_data DIR.
#include <cstdio>

#include "bench/bench_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_bench_data DIRECTORY\n", stderr);
        return 2;
    }
    return bench::makeBenchData(argv[1]) ? 0 : 1;
}
