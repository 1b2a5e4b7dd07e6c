// Keystroke to screen: a scripted session of the first account through every dialog of the
// system, on the memory backend with the application (menu bar, information panel, clock, hint
// status line) around, over the bench data directory. Every key is followed by a moment without
// events, as a typist leaves one, so the idle work and its flush are counted too. Each key is
// timed on its own (key_timer.h); the table gets the median key and the worst one, each key's
// time being its median over the runs of the session. Budget: under 1 ms a key.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_station.h"
#include "bench/bench_table.h"
#include "bench/figures.h"
#include "common/commands.h"

namespace {

constexpr double kBudget = 1e-3;

bench::Station* station = nullptr;

// The session, from the main screen back to it. The first account holds every privilege.
void scriptSession(bench::Script s) {
    // Menus: the bar and its titles, then Help / About.
    s.key(kbF10).key(kbRight).key(kbRight).key(kbRight).key(kbDown).key(kbEsc).key(kbEsc);
    s.alt('H').key(kbDown).key(kbDown).expect("About").key(kbEnter).key(kbEnter);
    // The read-me viewer, closed by a key it does not use.
    s.key(kbF1).expect("read.me").key(kbDown).key(kbPgDn).key(kbEnd).key(kbHome).type("q");
    // System Configuration.
    s.alt('S').type("f").expect("System Configuration").key(kbTab).key(kbTab).key(kbTab);
    s.key(kbDown).key(kbEsc);
    // Change password: the same one twice.
    s.alt('S').type("c").expect("New Password").type(std::string(bench::kPassword) + "\n");
    s.type(std::string(bench::kPassword) + "\n");
    // Players: the list and a player's data, then the editing of one.
    s.alt('P').type("d").key(kbDown).key(kbDown).key(kbEnter).expect("Player Info");
    s.key(kbEnter).key(kbEsc);
    s.alt('P').type("e").key(kbDown).key(kbEnter).expect("Edit Player Info");
    s.key(kbTab).key(kbTab).key(kbTab).key(kbEsc).key(kbEsc);
    // Create a Bet twice: a category, the terms, the odds of a fixed-odds bet or the size of a
    // pool, the referee, the confirmation view and an invitation.
    s.key(kbF6).expect("Select Category").key(kbDown).key(kbDown).key(kbDown).key(kbEnter);
    s.expect("Create a Bet").type("Does it rain on the club day?\nBy noon.");
    s.key(kbTab).key(kbTab).key(kbDown).key(kbTab).key(kbTab).type("2099/01/01-12\n");
    s.expect("Fixed Odds").type("2\t\t3\n");
    s.expect("Select a Referee").key(kbDown).key(kbEnter);
    s.expect("Display a Bet").key(kbEnter);
    s.expect("Invitations").key(kbDown).key(kbDown).key(kbEnter).key(kbEsc);
    s.key(kbF6).expect("Select Category").key(kbDown).key(kbDown).key(kbDown).key(kbEnter);
    s.expect("Create a Bet").type("Who scores first?");
    s.key(kbTab).key(kbTab).key(kbDown).key(kbDown).key(kbDown);
    s.key(kbTab).key(kbTab).type("2099/01/01-12\n");
    s.expect("Select a Referee").key(kbDown).key(kbEnter);
    s.expect("Pool Size").type("12\t2.50\n");
    s.expect("Display a Bet").key(kbEnter);
    s.expect("Invitations").key(kbEsc);
    // The New Category dialog, left without creating one.
    s.key(kbF6).expect("Select Category").key(kbEnter).expect("New Category").type("Darts");
    s.key(kbEsc);
    // Bets / All in Browse: a wager beyond the free funds refused, then one of $5 for, booked by
    // Next; the Wagers window of the next bet; the scan ended with Esc.
    s.key(kbF2).expect("Select Category").key(kbDown).key(kbEnter);
    s.expect("Display a Bet").type("9999999\n").expect("You have only").key(kbEnter);
    s.type("\b\b\b\b\b\b\b5").key(kbEnter);
    s.expect("Display a Bet").alt('w').expect("Wagers").key(kbDown).key(kbDown).key(kbEnter);
    s.expect("Display a Bet").key(kbTab).key(kbTab).key(kbEsc);
    // Bets / Referee in Browse: the referee's choice, the edit mode of Create a Bet, Esc.
    s.key(kbF5).expect("Select Category").key(kbDown).key(kbEnter);
    s.expect("Display a Bet").key(kbDown).key(kbUp).alt('e').expect("Create a Bet");
    s.key(kbTab).key(kbEsc).expect("Display a Bet").key(kbEsc);
    // Log in again.
    s.alt('S').type("l").expect("Log In").type(std::string("Manager\n") + bench::kPassword + "\n");
}

std::vector<std::vector<bench::KeyTime>> sessions;

void session(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        scriptSession(station->script());
        state.ResumeTiming();
        sessions.push_back(station->run());
        const std::string problem = station->takeProblem();
        if (!problem.empty()) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    state.SetLabel("the whole session");
}

}  // namespace

int main(int argc, char** argv) {
    bench::Station s("Manager");
    station = &s;
    benchmark::RegisterBenchmark("keys/session", session)->Unit(benchmark::kMillisecond);
    const auto figures = bench::runBenchmarks(argc, argv);
    station = nullptr;

    const bench::Figure& f =
        figures.count("keys/session") ? figures.at("keys/session") : bench::Figure{};
    const bench::KeyFigures keys = bench::keyFigures(sessions);
    char measure[96];
    std::snprintf(measure, sizeof measure, "keystroke to screen, median of %zu keys", keys.keys);
    if (!f.measured || keys.keys == 0) {
        std::fprintf(stderr, "bench_keys: %s\n", f.error.c_str());
        bench::tableRow("keystroke to screen", "-", "1 ms", "-", bench::Verdict::failed);
        return 1;
    }
    std::printf("slowest keys (median over %zu sessions):\n", sessions.size());
    for (const bench::KeyTime& k : keys.slowest) {
        std::printf("  %10s  %s\n", bench::duration(k.seconds).c_str(), k.label.c_str());
    }
    bench::tableRow(measure, bench::duration(keys.median), "1 ms", "-",
                    bench::within(keys.median < kBudget));
    bench::tableRow("keystroke to screen, worst key", bench::duration(keys.worst), "1 ms",
                    keys.worstLabel, bench::within(keys.worst < kBudget));
    return keys.worst < kBudget ? 0 : 1;
}
