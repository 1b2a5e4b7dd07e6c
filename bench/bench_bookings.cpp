// Eight stations booking wagers at once on the bets of one category: Browse, the 1,000 bets of
// the bench data, and Duel, whose one bet has no wager yet. Each station is a process of its
// own, logged in as a punter of its own, that walks the chain from its head as the browser does
// and books $1 for on every bet it shows, in the steps the browser and the bet display take
// (booking.h), for kSeconds; a bet another station shows for a second is passed over. Against
// one station alone for as long, each run in a fresh copy of the bench data. On the one bet the
// eight wait for each other at every booking, and its slots grow by thousands meanwhile.
//   bookings a second  of the eight together, against the one alone; budget at least 1,000
//   lost updates       the bookings the stations counted against the slots the category's bets
//                      gained, and wg_check's verdict on the directory afterwards (sound: every
//                      bet's totals equal its slots, every player's staked sum his stakes);
//                      budget 0 and sound
// Real (wall) time: throughput is what the stations see, so a busy machine lowers the figures.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bench/bench_data.h"
#include "bench/bench_table.h"
#include "bench/booking.h"
#include "bench/child_time.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr int kStations = 8;
constexpr double kSeconds = 5.0;
constexpr double kBudget = 1000.0;

double now() {
    timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One station: books on the category's chain from its head, again and again, until the time is
// up; returns the bookings it made.
long station(int16_t player, int category) {
    if (!openNamesFile() || !openBetFile()) return -1;
    CurrentPlayer.id = player;
    long booked = 0;
    for (const double end = now() + kSeconds; now() < end;) {
        int16_t bet = readBetHeader().categoryHead[category];
        while (bet != 0 && now() < end) {
            int16_t next = 0;
            if (bench::bookWagerAsStation(bet, 1, next) == bench::Booking::booked) ++booked;
            bet = next;
        }
    }
    return booked;
}

struct Run {
    long bookings = 0;
    double seconds = 0;
    bool ok = true;
};

// Starts the stations (players first, first + 1, ...) together on the category's bets and waits
// for them all.
Run runStations(int count, int16_t first, int category) {
    int go[2];
    int counts[2];
    if (::pipe(go) != 0 || ::pipe(counts) != 0) return {0, 0, false};
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            char none;
            while (::read(go[0], &none, 1) > 0) {
            }
            const long booked = station(static_cast<int16_t>(first + i), category);
            const ssize_t written = ::write(counts[1], &booked, sizeof booked);
            ::_exit(written == sizeof booked && booked >= 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(counts[1]);
    const double start = now();
    ::close(go[1]);  // all start at once
    Run run;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    run.seconds = now() - start;
    long booked;
    while (::read(counts[0], &booked, sizeof booked) == sizeof booked) run.bookings += booked;
    ::close(counts[0]);
    return run;
}

// The slots of the category's bets as the file holds them.
long categorySlots(int category) {
    long slots = 0;
    if (!openBetFile()) return -1;
    for (int16_t bet = readBetHeader().categoryHead[category]; bet != 0;) {
        const BetRecord record = readBet(bet);
        slots += record.slotCount;
        bet = record.nextLink;
    }
    closeBetFile();
    return slots;
}

std::string perSecond(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f a second", rate);
    return text;
}

// Stations booking on the category's bets in a copy of the bench data of their own; the updates
// lost and wg_check's verdict afterwards.
struct Outcome {
    Run run;
    long lost = 0;
    bool sound = false;
};

Outcome book(int stations, int category) {
    ScratchDir dir;
    std::filesystem::copy(bench::benchDataDirectory(), dir.path(),
                          std::filesystem::copy_options::recursive);
    bench::useDataDirectory(dir.path());
    Outcome outcome;
    const long before = categorySlots(category);
    outcome.run = runStations(stations, bench::kFirstPunter, category);
    outcome.run.ok = outcome.run.ok && before >= 0 && outcome.run.seconds > 0;
    outcome.lost = outcome.run.bookings - (categorySlots(category) - before);
    outcome.sound = bench::runTimed({WG_CHECK, dir.path()}).status == 0;
    return outcome;
}

// The row of the eight stations against the one alone; false when over budget or failed.
bool rateRow(const char* measure, const Outcome& together, const Outcome& alone) {
    if (!together.run.ok || !alone.run.ok) {
        bench::tableRow(measure, "-", "at least 1,000 a second", "-", bench::Verdict::failed);
        return false;
    }
    const double rate = together.run.bookings / together.run.seconds;
    const double aloneRate = alone.run.bookings / alone.run.seconds;
    bench::tableRow(
        measure, perSecond(rate), "at least 1,000 a second",
        "1 station alone " + perSecond(aloneRate) + ", " + bench::ratio(rate / aloneRate),
        bench::within(rate >= kBudget));
    return rate >= kBudget;
}

}  // namespace

int main() {
    const Outcome outcomes[] = {
        book(kStations, bench::kBrowseCategory), book(1, bench::kBrowseCategory),
        book(kStations, bench::kDuelCategory), book(1, bench::kDuelCategory)};
    bool ok =
        rateRow("bookings by 8 stations on the 1,000 bets of a category", outcomes[0], outcomes[1]);
    ok = rateRow("bookings by 8 stations on one bet", outcomes[2], outcomes[3]) && ok;
    long lost = 0;
    long bookings = 0;
    bool sound = true;
    for (const Outcome& o : outcomes) {
        lost += o.lost;
        bookings += o.run.bookings;
        sound = sound && o.sound && o.run.ok;
    }
    char lostText[64];
    std::snprintf(lostText, sizeof lostText, "%ld of %ld", lost, bookings);
    bench::tableRow("lost updates among those bookings", lostText, "0, wg_check sound",
                    sound ? "wg_check: sound after each run" : "wg_check: NOT SOUND",
                    bench::within(lost == 0 && sound));
    return ok && lost == 0 && sound ? 0 : 1;
}
