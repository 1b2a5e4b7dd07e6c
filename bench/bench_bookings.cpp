// Eight stations booking wagers at once on the bets of one category: Browse, the 1,000 bets of
// the bench data, and Duel, whose one bet has no wager yet. Each station is a process of its
// own, logged in as a punter of its own, that walks the chain from its head as the browser does
// and books $1 for on every bet it shows, in the steps the browser and the bet display take
// (booking.h), for five seconds; a bet another station shows for a second is passed over. Each run
// in a fresh copy of the bench data, three times over: with the change journal as a station
// runs by default, with WAGORA_SYNC=1, and without the journal (platform::setJournalling), the
// way bookings ran before it. On the one bet the eight wait for each other at every booking,
// and its slots grow by thousands meanwhile.
//   bookings a second  of the eight together with the journal, against the eight without it;
//                      budget at least 8,000 on Browse and 1,000 on Duel; with WAGORA_SYNC=1
//                      a figure without a budget, against the journal's default
//   lost updates       the bookings the stations counted against the slots the category's bets
//                      gained, and wg_check's verdict on the directory afterwards (sound: every
//                      bet's totals equal its slots, every player's staked sum his stakes);
//                      budget 0 and sound
// Real (wall) time: throughput is what the stations see, so a busy machine lowers the figures.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bench/bench_data.h"
#include "bench/bench_table.h"
#include "bench/booking.h"
#include "bench/booking_run.h"
#include "bench/child_time.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "platform/journal.h"
#include "tests/unit/child_process.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr int kStations = 8;

// How the stations write: the change journal as by default, synced, or none.
enum class Writes { journal, synced, unjournalled };

std::string perSecond(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f a second", rate);
    return text;
}

// Stations booking on the category's bets in a copy of the bench data of their own; the updates
// lost and wg_check's verdict afterwards.
struct Outcome {
    bench::Run run;
    long lost = 0;
    bool sound = false;
};

Outcome book(int category, Writes writes) {
    ScratchDir dir;
    std::filesystem::copy(bench::benchDataDirectory(), dir.path(),
                          std::filesystem::copy_options::recursive);
    bench::useDataDirectory(dir.path());
    Outcome outcome;
    const long before = bench::categorySlots(category);
    // The stations are forked: they take the setting and the environment with them.
    platform::setJournalling(writes != Writes::unjournalled);
    if (writes == Writes::synced) ::setenv("WAGORA_SYNC", "1", 1);
    outcome.run = bench::runStations(kStations, bench::kFirstPunter, category);
    ::unsetenv("WAGORA_SYNC");
    platform::setJournalling(true);
    outcome.run.ok = outcome.run.ok && before >= 0 && outcome.run.seconds > 0;
    outcome.lost = outcome.run.bookings - (bench::categorySlots(category) - before);
    outcome.sound = bench::runTimed({WG_CHECK, dir.path()}).status == 0;
    return outcome;
}

double rateOf(const Outcome& outcome) {
    return outcome.run.bookings / outcome.run.seconds;
}

// The row of a run against another; false when over budget (when it has one) or failed.
bool rateRow(const std::string& measure, const Outcome& run, double budget,
             const std::string& budgetText, const std::string& against, const Outcome& other) {
    if (!run.run.ok || !other.run.ok) {
        bench::tableRow(measure, "-", budgetText, "-", bench::Verdict::failed);
        return false;
    }
    const double rate = rateOf(run);
    const double otherRate = rateOf(other);
    const bool ok = rate >= budget;
    bench::tableRow(measure, perSecond(rate), budgetText,
                    against + " " + perSecond(otherRate) + ", " + bench::ratio(rate / otherRate),
                    budget > 0 ? bench::within(ok) : bench::Verdict::info);
    return ok;
}

// The stations of one run alone, for strace to count their calls: the bookings they made go
// to standard output.
int countedRun(int category) {
    ScratchDir dir;
    std::filesystem::copy(bench::benchDataDirectory(), dir.path(),
                          std::filesystem::copy_options::recursive);
    bench::useDataDirectory(dir.path());
    const bench::Run run = bench::runStations(kStations, bench::kFirstPunter, category);
    std::printf("%ld\n", run.bookings);
    return run.ok ? 0 : 1;
}

// A program's run: the bookings it printed first on its standard output, and when asked the
// system calls strace -c -f counted over it.
struct Counted {
    long bookings = 0;
    double seconds = 0;  // as the program printed it next, if it did
    long calls = -1;
    bool ok = false;
};

Counted runCounted(std::vector<std::string> command, bool countCalls) {
    ScratchDir dir;
    const std::string counts = dir.file("strace");
    const std::string out = dir.file("bookings");
    if (countCalls) command.insert(command.begin(), {"strace", "-f", "-c", "-o", counts, "--"});
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = startProcess(command, {}, outFd, null);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(outFd);
    ::close(null);
    Counted counted;
    std::ifstream(out) >> counted.bookings >> counted.seconds;
    // strace's last line: "100.00 seconds usecs/call calls [errors] total".
    std::ifstream summary(counts);
    for (std::string line; std::getline(summary, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.size() >= 5 && words.back() == "total") counted.calls = std::stol(words[3]);
    }
    counted.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && counted.bookings > 0 &&
                 (!countCalls || counted.calls >= 0);
    return counted;
}

double callsPerBooking(const Counted& counted) {
    return counted.ok ? static_cast<double>(counted.calls) / counted.bookings : -1;
}

// The same bookings by SQLite (sqlite_bookings.cpp) in mode on a table of bets bets.
Counted peer(const char* mode, int bets, bool countCalls) {
    ScratchDir dir;
    return runCounted({SQLITE_BOOKINGS, dir.path(), mode, std::to_string(bets),
                       std::to_string(bench::kRunSeconds)},
                      countCalls);
}

std::string oneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A row of Wagora's rate against the peer's: the ratio, with a budget of at least 1 when
// budgeted.
bool peerRow(const std::string& measure, const Outcome& run, const Counted& other,
             const std::string& against, bool budgeted) {
    if (!run.run.ok || !other.ok || other.seconds <= 0) {
        bench::tableRow(measure, "-", budgeted ? "at least x 1.00" : "-", "-",
                        bench::Verdict::failed);
        return false;
    }
    const double otherRate = other.bookings / other.seconds;
    const double value = rateOf(run) / otherRate;
    const bool ok = value >= 1.0;
    bench::tableRow(measure, bench::ratio(value), budgeted ? "at least x 1.00" : "-",
                    against + " " + perSecond(otherRate),
                    budgeted ? bench::within(ok) : bench::Verdict::info);
    return ok || !budgeted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) return countedRun(std::atoi(argv[2]));
    struct Target {
        const char* name;
        int category;
        double budget;
        const char* budgetText;
        double callBudget;
    };
    const Target targets[] = {
        {"the 1,000 bets of a category", bench::kBrowseCategory, 8000, "at least 8,000 a second", 12},
        {"one bet", bench::kDuelCategory, 1000, "at least 1,000 a second", 14}};
    bool ok = true;
    long lost = 0;
    long bookings = 0;
    bool sound = true;
    for (const Target& target : targets) {
        const Outcome journal = book(target.category, Writes::journal);
        const Outcome synced = book(target.category, Writes::synced);
        const Outcome unjournalled = book(target.category, Writes::unjournalled);
        const std::string measure = std::string("bookings by 8 stations on ") + target.name;
        ok = rateRow(measure, journal, target.budget, target.budgetText, "without the journal",
                     unjournalled) &&
             ok;
        ok = rateRow(measure + ", WAGORA_SYNC=1", synced, 0, "-", "without it", journal) && ok;
        const int bets = target.category == bench::kBrowseCategory ? bench::kBrowseBets : 1;
        const Counted wal = peer("wal", bets, false);
        const Counted rollback = peer("delete", bets, false);
        const Counted full = peer("full", bets, false);
        ok = peerRow(measure + ", against SQLite", journal, wal, "SQLite WAL, sync off", true) &&
             ok;
        peerRow(measure + ", against SQLite's rollback journal", journal, rollback,
                "SQLite rollback journal, sync off", false);
        ok = peerRow(measure + ", WAGORA_SYNC=1 against SQLite", synced, full,
                     "SQLite rollback journal, synchronous=FULL", true) &&
             ok;
        const double calls = callsPerBooking(
            runCounted({argv[0], "--count", std::to_string(target.category)}, true));
        const double peerCalls = callsPerBooking(peer("wal", bets, true));
        const std::string callBudget = "at most " + oneDecimal(target.callBudget);
        const bool callsOk = calls > 0 && calls <= target.callBudget;
        bench::tableRow("system calls a booking on " + std::string(target.name),
                        calls > 0 ? oneDecimal(calls) : "-", callBudget,
                        "strace -c -f over a run; SQLite WAL " +
                            (peerCalls > 0 ? oneDecimal(peerCalls) : std::string("-")),
                        calls > 0 ? bench::within(callsOk) : bench::Verdict::failed);
        ok = ok && callsOk;
        for (const Outcome* o : {&journal, &synced, &unjournalled}) {
            lost += o->lost;
            bookings += o->run.bookings;
            sound = sound && o->sound && o->run.ok;
        }
    }
    char lostText[64];
    std::snprintf(lostText, sizeof lostText, "%ld of %ld", lost, bookings);
    bench::tableRow("lost updates among those bookings", lostText, "0, wg_check sound",
                    sound ? "wg_check: sound after each run" : "wg_check: NOT SOUND",
                    bench::within(lost == 0 && sound));
    return ok && lost == 0 && sound ? 0 : 1;
}
