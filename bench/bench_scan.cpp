// A scan that passes over every bet: Bets / Yours over all categories of a 30,000-bet file of
// which the player authored none, from the command to the end message, in the application on
// the memory backend. Budget: under 100 ms, and within 3x of reading the same file as cat does
// (128 KiB reads). With one category the chain runs through the whole file once; with four
// (bets taking turns) each category's walk reads past the others' bets, so its figure is set
// against cat reading the file once per category.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "accounts/login.h"
#include "bench/budget_reporter.h"
#include "shell/app.h"
#include "shell/commands.h"
#include "shell/paths.h"
#include "shell/setup_record.h"
#include "tests/ui/bet_files.h"
#include "tests/unit/scratch_dir.h"
#include "tui/memory_backend.h"

namespace {

constexpr int kBets = 30000;

// The application at its main screen, logged in as the first account, over a bet file of
// kBets bets by player 1 taking turns in the categories.
struct Station {
    ScratchDir dir;
    MemoryBackend screen{80, 25};
    std::unique_ptr<TBettingApp> app;

    explicit Station(int categories) {
        resetAccountsForTests();  // the data files of an earlier station are closed
        std::vector<StoredBet> bets(kBets);
        for (int i = 0; i < kBets; ++i) {
            BetRecord& bet = bets[i].bet;
            bet.kind = bkEven;
            bet.category = static_cast<int16_t>(i % categories);
            bet.author = 1;
            bet.referee = 1;
            bet.oddsFor = bet.oddsAgainst = 1;
        }
        std::ofstream(dir.file("wg_bets.dat"), std::ios::binary) << betFile(bets, categories);
        std::ofstream(dir.file("wg_cats.dat"), std::ios::binary)
            << categoryFile({"Golf", "Rugby", "Soccer", "Tennis"});
        ::setenv("WAGORA", dir.path().c_str(), 1);
        buildPaths();
        loadSetup();
        screen.type("Bench\n").type("\n").type("secret\n").type("secret\n");
        app = std::make_unique<TBettingApp>(&screen);
    }
};

double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time of reading the bet file as cat does, 128 KiB at a time.
double catSeconds() {
    std::vector<char> buffer(128 * 1024);
    constexpr int kRuns = 50;
    const double start = cpuSeconds();
    for (int i = 0; i < kRuns; ++i) {
        const int fd = ::open(betsPath.c_str(), O_RDONLY | O_CLOEXEC);
        while (::read(fd, buffer.data(), buffer.size()) > 0) {
        }
        ::close(fd);
    }
    return (cpuSeconds() - start) / kRuns;
}

void scanPassingOverEveryBet(benchmark::State& state) {
    const int categories = static_cast<int>(state.range(0));
    Station station(categories);
    double scanning = 0;
    bool ended = true;
    for (auto _ : state) {
        state.PauseTiming();
        // The scan-all entry, OK on the end message, then the quit that ends the loop.
        station.screen.command(cmScanYours)
            .type("\n")
            .check([&ended](const MemoryBackend& s) {
                ended =
                    ended && s.text().find("No more bets in this category.") != std::string::npos;
            })
            .type("\n")
            .command(cmQuit);
        state.ResumeTiming();
        const double start = cpuSeconds();
        station.app->run();
        scanning += cpuSeconds() - start;
    }
    if (!ended) state.SkipWithError("the scan did not end with its message");
    const double ratio =
        scanning / static_cast<double>(state.iterations()) / (catSeconds() * categories);
    char label[96];
    std::snprintf(label, sizeof label, "%d bets, %d categories, %.1fx cat%s", kBets, categories,
                  ratio, ratio > 3 ? "  OVER 3x" : "");
    state.SetLabel(label);
}

BENCHMARK(scanPassingOverEveryBet)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runWithBudget(argc, argv, "scan of 30,000 bets", 100e-3);
}
