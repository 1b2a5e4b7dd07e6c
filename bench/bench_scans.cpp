// Reading the 30,000-bet file of the bench data: wg_check, and the bet browser's scans on a
// station logged in as Viewer, each against cat reading the same file. Times are CPU times (the
// scans' own, the programs' from wait4), which a busy machine inflates less than real times;
// the real times are in the console report. The scans are timed key by key (key_timer.h), each
// key's time being its median over the runs:
//   filtering out       Bets / Yours over all categories: Viewer wrote none of the 30,000 bets,
//                       so the Enter that starts the scan walks every chain and ends at the
//                       message "No more bets in this category."; budget under 100 ms and
//                       within 3x of cat
//   1,000 bets shown    Bets / All in Browse: each bet shown in Display a Bet and left with
//                       Next; budget 1 ms a key (keystroke to screen), the median and the worst
//   2,000 slots         Bets / All in Crowd: the Enter that shows its one bet (the slot pass
//                       over 36 continuation records, the tally and 2,000 wager lines), then
//                       the Wagers window opened and taken to its last line; budget 1 ms a key
//   wg_check            the whole data directory; budget under 100 ms and within 3x of cat
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_station.h"
#include "bench/bench_table.h"
#include "bench/child_time.h"
#include "bench/figures.h"
#include "common/commands.h"

namespace {

constexpr double kScanBudget = 0.1;
constexpr double kCatRatioBudget = 3.0;
constexpr double kKeyBudget = 1e-3;

bench::Station* station = nullptr;

using Runs = std::vector<std::vector<bench::KeyTime>>;

void filterOut(bench::Script s) {
    s.command(cmScanYours).expect("Select Category").key(kbEnter);
    s.expect("No more bets in this category.").key(kbEnter);
}

void browseAll(bench::Script s) {
    s.command(cmScanAll).expect("Select Category").key(kbDown).key(kbEnter);
    for (int i = 0; i < bench::kBrowseBets; ++i) s.expect("Display a Bet").key(kbEnter);
    s.expect("No more bets in this category.").key(kbEnter);
}

void crowd(bench::Script s) {
    s.command(cmScanAll).expect("Select Category").key(kbDown).key(kbDown).key(kbEnter);
    s.expect("Display a Bet").alt('w').expect("Wagers").key(kbCtrlPgDn).expect("2000 Punter");
    s.key(kbEnter).expect("Display a Bet").key(kbEnter);
    s.expect("No more bets in this category.").key(kbEnter);
}

// A scan scripted by script, run as one iteration; the keys' times of every run go to runs.
void scan(benchmark::State& state, void (*script)(bench::Script), Runs* runs) {
    for (auto _ : state) {
        state.PauseTiming();
        script(station->script());
        state.ResumeTiming();
        runs->push_back(station->run());
        const std::string problem = station->takeProblem();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
}

// The median over the runs of the time of the first key whose label is label.
double keyTime(const Runs& runs, const std::string& label) {
    std::vector<double> times;
    for (const auto& run : runs) {
        for (const bench::KeyTime& key : run) {
            if (key.label == label) {
                times.push_back(key.seconds);
                break;
            }
        }
    }
    return bench::median(times);
}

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

// The table's rows of the scans; false when one is over its budget or failed.
bool scanRows(const std::map<std::string, bench::Figure>& figures, double cat, const Runs& filtered,
              const Runs& browsed, const Runs& crowded) {
    auto failed = [&figures](const char* name) {
        const auto found = figures.find(name);
        return found == figures.end() || !found->second.measured;
    };
    bool ok = true;
    if (failed("scan/filter out 30,000 bets")) {
        bench::tableRow("scan filtering out 30,000 bets", "-", "100 ms, 3x cat", "-",
                        bench::Verdict::failed);
        ok = false;
    } else {
        const double t = keyTime(filtered, "Select Category: Enter");
        const bool within = t < kScanBudget && t <= kCatRatioBudget * cat;
        bench::tableRow("scan filtering out 30,000 bets", bench::duration(t), "100 ms, 3x cat",
                        withCat(t, cat), bench::within(within));
        ok = ok && within;
    }
    if (failed("scan/show 1,000 bets")) {
        bench::tableRow("scan showing 1,000 bets: a bet's key", "-", "1 ms", "-",
                        bench::Verdict::failed);
        ok = false;
    } else {
        const bench::KeyFigures keys = bench::keyFigures(browsed);
        double whole = 0;
        for (const bench::KeyTime& key : browsed.front()) whole += key.seconds;
        const bool within = keys.worst < kKeyBudget;
        bench::tableRow("scan showing 1,000 bets: a bet's key",
                        bench::duration(keys.median) + ", worst " + bench::duration(keys.worst),
                        "1 ms", "whole scan " + bench::duration(whole) + "; " + withCat(whole, cat),
                        bench::within(within));
        ok = ok && within;
    }
    if (failed("scan/bet with 2,000 slots")) {
        bench::tableRow("bet with 2,000 slots: shown", "-", "1 ms", "-", bench::Verdict::failed);
        ok = false;
    } else {
        const double shown = keyTime(crowded, "Select Category: Enter");
        const double wagers = keyTime(crowded, "Display a Bet: Alt-W");
        bench::tableRow("bet with 2,000 slots: shown", bench::duration(shown), "1 ms",
                        withCat(shown, cat), bench::within(shown < kKeyBudget));
        bench::tableRow("bet with 2,000 slots: Wagers window", bench::duration(wagers), "1 ms", "-",
                        bench::within(wagers < kKeyBudget));
        ok = ok && shown < kKeyBudget && wagers < kKeyBudget;
    }
    return ok;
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
    bench::Station s(bench::kViewer);
    station = &s;
    Runs filtered, browsed, crowded;
    benchmark::RegisterBenchmark("scan/filter out 30,000 bets", scan, filterOut, &filtered)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scan/show 1,000 bets", scan, browseAll, &browsed)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scan/bet with 2,000 slots", scan, crowd, &crowded)
        ->Unit(benchmark::kMillisecond);
    const auto figures = bench::runBenchmarks(argc, argv);
    station = nullptr;

    auto measured = [&figures](const char* name) {
        const auto found = figures.find(name);
        return found != figures.end() && found->second.measured;
    };
    if (!measured("cat/bet file")) {
        bench::tableRow("cat of the 30,000-bet file", "-", "-", "-", bench::Verdict::failed);
        return 1;
    }
    const double cat = figures.at("cat/bet file").realSeconds;
    bool ok = scanRows(figures, cat, filtered, browsed, crowded);
    if (!measured("wg_check/data directory")) {
        bench::tableRow("wg_check on the 30,000-bet file", "-", "100 ms, 3x cat", "-",
                        bench::Verdict::failed);
        return 1;
    }
    const double check = figures.at("wg_check/data directory").realSeconds;
    const bool checkOk = check < kScanBudget && check <= kCatRatioBudget * cat;
    bench::tableRow("wg_check on the 30,000-bet file", bench::duration(check), "100 ms, 3x cat",
                    withCat(check, cat), bench::within(checkOk));
    return ok && checkOk ? 0 : 1;
}
