// Reading the 30,000-bet file of the bench data: wg_check, and the bet browser's scans on a
// station logged in as Viewer, each against cat reading the same file. Times are CPU times (the
// scans' own, the programs' from wait4), which a busy machine inflates less than real times;
// the real times are in the console report.
//   wg_check            the whole data directory; budget under 100 ms and within 3x of cat
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_table.h"
#include "bench/child_time.h"
#include "bench/figures.h"

namespace {

constexpr double kCheckBudget = 0.1;
constexpr double kCatRatioBudget = 3.0;

// A program run as one iteration; the iteration's time is its CPU time.
void program(benchmark::State& state, std::vector<std::string> command) {
    double real = 0;
    for (auto _ : state) {
        const bench::ChildTimes times = bench::runTimed(command);
        if (times.status != 0) {
            state.SkipWithError((command.front() + " failed").c_str());
            break;
        }
        state.SetIterationTime(times.cpuSeconds);
        real += times.realSeconds;
    }
    state.counters["real_ms"] = 1e3 * real / static_cast<double>(state.iterations());
}

std::string withCat(double seconds, double cat) {
    return "cat " + bench::duration(cat) + ", " + bench::ratio(seconds / cat);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string bets = bench::benchDataDirectory() + "/wg_bets.dat";
    benchmark::RegisterBenchmark("cat/bet file", program, std::vector<std::string>{"cat", bets})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("wg_check/data directory", program,
                                 std::vector<std::string>{WG_CHECK, bench::benchDataDirectory()})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const auto figures = bench::runBenchmarks(argc, argv);

    auto measured = [&figures](const char* name) {
        const auto found = figures.find(name);
        return found != figures.end() && found->second.measured;
    };
    if (!measured("cat/bet file") || !measured("wg_check/data directory")) {
        bench::tableRow("wg_check on the 30,000-bet file", "-", "100 ms, 3x cat", "-",
                        bench::Verdict::failed);
        return 1;
    }
    const double cat = figures.at("cat/bet file").realSeconds;
    const double check = figures.at("wg_check/data directory").realSeconds;
    const bool checkOk = check < kCheckBudget && check <= kCatRatioBudget * cat;
    bench::tableRow("wg_check on the 30,000-bet file", bench::duration(check), "100 ms, 3x cat",
                    withCat(check, cat), bench::within(checkOk));
    return checkOk ? 0 : 1;
}
