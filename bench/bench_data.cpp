/*
 * Builds the data directory the benchmarks work on: accounts, categories, bets and wagers, and a
 * read.me. makeBenchData points the paths at the directory, saves the setup, opens the files and
 * runs addPeople before addBets, because bets and wagers refer to the player and category numbers
 * collected in Ids. The contents follow from loop counters, without random numbers, so each build
 * asks for the same bets and wagers. The steps share program-wide state such as the paths, the
 * setup record and CurrentPlayer.
 */
#include "bench/bench_data.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/account_opening.h"
#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bench/booking.h"
#include "bets/bet_chains.h"
#include "bets/bet_file.h"
#include "bets/categories.h"
#include "bets/category_creation.h"
#include "common/lists.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "platform/user_message.h"

namespace bench {
namespace {

constexpr int kPunters = 28;
constexpr int kTopics = 6;
// draftBet stores this as a pool's number of outcomes, and addBets keeps the outcomes it wagers on
// within 1 to this number.
constexpr int kPoolOutcomes = 12;

struct Ids {
    int16_t ann = -1;
    int16_t bob = -1;
    std::vector<int16_t> punters;
    int browse = -1;
    int crowd = -1;
    int duel = -1;
    std::vector<int> topics;
};

bool fail(const char* what) {
    std::fprintf(stderr, "bench data: %s\n", what);
    return false;
}

bool addPlayer(const char* name, int16_t& id) {
    PlayerRecord record;
    return openAccount(name, kPassword, readPlayerCount(), id, record) == OpenAccountResult::opened;
}

bool addCategory(const std::string& name, int& number) {
    const CategoryCreation made = createCategory(name);
    number = made.number;
    return made.outcome == CategoryOutcome::created;
}

BetRecord draftBet(const Ids& ids, int category, int16_t kind, int serial) {
    BetRecord bet{};
    bet.kind = kind;
    bet.category = static_cast<int16_t>(category);
    bet.author = ids.ann;
    bet.referee = ids.bob;
    setBetState(bet, bsOpen);
    bet.oddsFor = bet.oddsAgainst = 1;
    if (kind == bkFixed) bet.oddsFor = 3, bet.oddsAgainst = 2;
    if (kind == bkPool) {
        bet.oddsFor = kPoolOutcomes;
        bet.totalAgainst = 2.0f;
        bet.flags = boMultipleBettors | boMultipleOutcomes;
    }
    bet.startDate = bets::stampFromText("2000/01/01-00");
    bet.endDate = bets::stampFromText("2099/12/31-23");
    bet.settlementDate = bet.endDate;
    std::snprintf(bet.proposition, sizeof bet.proposition,
                  "Proposition %d: it rains on the club day. \nBy noon.", serial);
    return bet;
}

// The bet's number, or 0.
int16_t appendBet(BetRecord bet) {
    if (appendNewBet(bet) != BetStatus::ok) return 0;
    // The number comes from this function's own copy of the draft, filled in by the append. The
    // record is unlocked before any wager is booked on it.
    unlockBetRecord(bet.number);
    return bet.number;
}

// A wager of player on bet n: a pool's outcome, or dollars for (amount > 0) or against
// (amount < 0).
bool wager(int16_t n, int16_t player, int amount) {
    // The booking is made for the current player, so each wager switches the program-wide record
    // and leaves it switched; makeBenchData clears it at the end.
    CurrentPlayer.id = player;
    int16_t next;
    return bookWagerAsStation(n, amount, next) == Booking::booked;
}

bool addPeople(Ids& ids) {
    int16_t id;
    if (!addPlayer("Manager", id) || !addPlayer("Ann", ids.ann) || !addPlayer("Bob", ids.bob) ||
        !addPlayer(kViewer, id)) {
        return false;
    }
    for (int i = 1; i <= kPunters; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Punter %02d", i);
        if (!addPlayer(name, id)) return false;
        ids.punters.push_back(id);
    }
    if (!addCategory("Browse", ids.browse) || !addCategory("Crowd", ids.crowd) ||
        !addCategory("Duel", ids.duel)) {
        return false;
    }
    for (int t = 1; t <= kTopics; ++t) {
        int number;
        if (!addCategory("Topic " + std::to_string(t), number)) return false;
        ids.topics.push_back(number);
    }
    return true;
}

bool addBets(const Ids& ids) {
    // Browse takes bet 0 and every kStride-th bet after it, which spreads its bets over the file.
    // The stride must stay above 2: Browse is tested first and would otherwise take bet 1 or 2
    // from Crowd or Duel.
    constexpr int kStride = kBets / kBrowseBets;
    int topic = 0;
    int16_t crowdBet = 0;
    for (int i = 0; i < kBets; ++i) {
        const int16_t kind = static_cast<int16_t>(i % 4);
        const bool browse = i % kStride == 0;
        const bool crowd = i == 1;
        const bool duel = i == 2;
        // topic advances only when the last branch is reached, so the topics are filled in strict
        // rotation whatever the other categories take.
        const int category = browse  ? ids.browse
                             : crowd ? ids.crowd
                             : duel  ? ids.duel
                                     : ids.topics[topic++ % ids.topics.size()];
        // By i % 4 these two would get kinds 1 and 2. Both are made even bets instead, since the
        // crowd's wagers are signed dollars, where a pool expects an outcome number.
        const bool even = crowd || duel;
        const int16_t n = appendBet(draftBet(ids, category, even ? int16_t{bkEven} : kind, i));
        if (n == 0) return fail("a bet could not be appended");
        if (crowd) crowdBet = n;
        // Crowd gets its wagers in the loop further down, and Duel is left without any.
        const int wagers = browse ? 3 : (!even && i % 3 == 0) ? 2 : 0;
        for (int w = 0; w < wagers; ++w) {
            const int16_t punter = ids.punters[(i + w) % ids.punters.size()];
            // On a pool, i + w = 23 gives outcome 12 and 24 wraps round to outcome 1. On other
            // kinds the wagers run 5 for, 4 against, 5 for.
            const int amount = kind == bkPool ? 1 + (i + w) % kPoolOutcomes : (w % 2 ? -4 : 5);
            if (!wager(n, punter, amount)) return fail("a wager could not be booked");
        }
    }
    // The number of punters, 28, is even, so s and s % 28 are both odd or both even: each punter
    // stays on one side however often his turn comes.
    for (int s = 0; s < kCrowdSlots; ++s) {
        if (!wager(crowdBet, ids.punters[s % ids.punters.size()], s % 2 ? -1 : 1)) {
            return fail("a wager on the crowded bet could not be booked");
        }
    }
    return true;
}

// A read.me of 200 lines for the viewer.
void writeReadMe() {
    if (std::FILE* file = std::fopen(readMePath.c_str(), "w")) {
        for (int i = 1; i <= 200; ++i) {
            std::fprintf(
                file, "%3d  The club's betting rules, line by line, as the committee agreed.\r\n",
                i);
        }
        std::fclose(file);
    }
}

}  // namespace

void useDataDirectory(const std::string& dir) {
    ::setenv("WAGORA", dir.c_str(), 1);
    buildPaths();
}

bool makeBenchData(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    useDataDirectory(dir);
    // Messages go to standard error while the data is built, and the caller's hook is put back
    // before returning.
    const platform::MessageHook previous =
        platform::setMessageHook([](platform::MessageKind, const std::string& text) {
            std::fprintf(stderr, "bench data: %s\n", text.c_str());
        });
    writeReadMe();
    setupRecord = defaultSetup();
    setupRecord.startingMoney = 100000.0f;
    saveSetup();
    createLists();
    bool made = openNamesFile() && openBetFile();
    if (made) {
        openCategoryFile();
        loadCategories(readBetFileHeader().categoryCount);
        Ids ids;
        // addBets reports its own failures, while addPeople returns false silently and gets its
        // message here.
        made = addPeople(ids) ? addBets(ids) : fail("an account or a category was refused");
    }
    // The files are closed after a failure too, so the caller gets them closed either way.
    closeCategoryFile();
    closeBetFile();
    closeNamesFile();
    CurrentPlayer = {};
    platform::setMessageHook(previous);
    return made;
}

std::string benchDataDirectory() {
    // A directory named by the environment is returned as it is, with nothing built or checked.
    if (const char* made = std::getenv("WG_BENCH_DATA")) return made;
    static const std::string dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wagora-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so makeBenchData receives the real name.
        // A failure ends the program, so no caller sees a half-built directory.
        if (!::mkdtemp(pattern.data()) || !makeBenchData(pattern)) std::exit(1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(benchDataDirectory(), ignored);
        });
        return pattern;
    }();
    return dir;
}

}  // namespace bench
