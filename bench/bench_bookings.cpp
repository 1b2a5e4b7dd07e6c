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
#include "bench/booking_run.h"
#include "bench/child_time.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "platform/journal.h"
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

}  // namespace

int main() {
    struct Target {
        const char* name;
        int category;
        double budget;
        const char* budgetText;
    };
    const Target targets[] = {
        {"the 1,000 bets of a category", bench::kBrowseCategory, 8000, "at least 8,000 a second"},
        {"one bet", bench::kDuelCategory, 1000, "at least 1,000 a second"}};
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
