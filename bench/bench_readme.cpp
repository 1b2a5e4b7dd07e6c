// Opening a read-me of 400,000 lines (Help / File, F1) on a station logged in over the bench
// data: the key that opens the viewer, from the key to the screen, and the resident memory the
// first open adds, against the size of the file. The viewer goes to the last line and is closed
// again by a key it does not use. Budgets: under 0.5 s, and memory proportional to the file (at
// most twice its size).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_station.h"
#include "bench/bench_table.h"
#include "bench/figures.h"
#include "shell/paths.h"

namespace {

constexpr int kLines = 400000;
constexpr double kBudget = 0.5;
constexpr double kMemoryBudget = 2.0;

bench::Station* station = nullptr;
std::vector<std::vector<bench::KeyTime>> runs;
long fileBytes = 0;
long addedBytes = -1;  // by the first open; later ones reuse what the allocator kept

long residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    }
    return 0;
}

// Lines of 20 to 75 characters, as a DOS editor writes them.
void writeReadMe(const std::string& path) {
    static const char words[] =
        "The club bets on anything its members can agree to settle: the weather on the club day, "
        "the final's first scorer, how long the meeting runs.";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    for (int i = 0; i < kLines; ++i) {
        std::fprintf(file, "%6d  %.*s\r\n", i + 1, 12 + i % 56, words);
    }
    fileBytes = std::ftell(file);
    std::fclose(file);
}

void openReadMe(benchmark::State& state) {
    for (auto _ : state) {
        const long before = residentBytes();
        station->script().key(kbF1).expect("     1  The club");
        station->screen.check([before](const MemoryBackend&) {
            if (addedBytes < 0) addedBytes = residentBytes() - before;
        });
        station->script().key(kbCtrlPgDn).expect("400000  The club").type("q");
        runs.push_back(station->run());
        const std::string problem = station->takeProblem();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    state.SetLabel("open, End, close");
}

}  // namespace

int main(int argc, char** argv) {
    bench::Station s(bench::kViewer);
    writeReadMe(readMePath);
    station = &s;
    benchmark::RegisterBenchmark("read-me/400,000 lines", openReadMe)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    const auto figures = bench::runBenchmarks(argc, argv);
    station = nullptr;

    const bench::KeyFigures keys = bench::keyFigures(runs);
    const auto found = figures.find("read-me/400,000 lines");
    if (found == figures.end() || !found->second.measured || keys.keys == 0) {
        bench::tableRow("read-me of 400,000 lines: opening", "-", "0.5 s", "-",
                        bench::Verdict::failed);
        return 1;
    }
    // The first key of a run opens the viewer.
    std::vector<double> opening;
    for (const auto& run : runs) opening.push_back(run.front().seconds);
    const double open = bench::median(opening);
    char sideBySide[64];
    std::snprintf(sideBySide, sizeof sideBySide, "file %.1f MiB, %s", fileBytes / 1048576.0,
                  bench::ratio(static_cast<double>(addedBytes) / fileBytes).c_str());
    char added[32];
    std::snprintf(added, sizeof added, "%.1f MiB", addedBytes / 1048576.0);
    bench::tableRow("read-me of 400,000 lines: opening", bench::duration(open), "0.5 s", "-",
                    bench::within(open < kBudget));
    const bool proportional = addedBytes <= kMemoryBudget * fileBytes;
    bench::tableRow("read-me of 400,000 lines: memory added", added, "at most 2x the file",
                    sideBySide, bench::within(proportional));
    return open < kBudget && proportional ? 0 : 1;
}
