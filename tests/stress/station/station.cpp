/*
 * Plays the part of a wagora user by calling the application's own code with choices drawn from a
 * seeded generator. start opens the data files, undoes a half-done change and logs somebody in,
 * and must succeed before act, which draws one operation by weight and runs it. An operation on an
 * existing bet picks from a list read without a lock, then has showBet lock and re-read the bet
 * into the global betBuffer, works on that copy and ends with leaveBet. CurrentPlayer, betBuffer,
 * wagerTally and the two variables below are shared state that outlives an operation, and outcomes
 * go to the log.
 */
#include "tests/stress/station/station.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "accounts/account_opening.h"
#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "accounts/password.h"
#include "accounts/player_edit.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/bet_terms.h"
#include "bets/categories.h"
#include "bets/category_creation.h"
#include "bets/new_bet.h"
#include "bets/wager_slots.h"
#include "common/lists.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "platform/clock.h"
#include "platform/journal.h"
#include "platform/shared_file.h"
#include "platform/user_message.h"
#include "wagering/bet_state.h"
#include "wagering/scan_rules.h"
#include "wagering/settlement.h"
#include "wagering/wager_booking.h"
#include "wagering/wager_step.h"
#include "wagering/wager_tally.h"

namespace {

// Number of the bet whose record this station has locked for its user, or 0 for none. It is set
// once a bet is on show and cleared by leaveBet, and shownBet lets other code ask for it.
int16_t shown = 0;

// The slots of the bet shown, as the browser's slot pass read them.
std::vector<WagerSlot> shownSlots;

// Accounts and categories one station opens at most, so that a long run leaves room for the
// others and keeps the player and category lists short enough to pick from.
constexpr int kAccountsPerStation = 4;
constexpr int kCategoriesPerStation = 4;

// How many bets (the last the walk reaches) draw most of the play.
constexpr int kHotBets = 3;

// The accounts that several stations log in to most.
constexpr int kSharedAccounts = 4;

// The browser's wait for a bet that another station shows.
constexpr int kShowWaitMs = 1000;

// The stamp of this hour, days from now.
bets::DateStamp stampFromNow(int days) {
    const platform::LocalTime now = platform::clock().now();
    std::tm time{};
    time.tm_year = now.year - 1900;
    time.tm_mon = now.month - 1;
    // The day may run past the end of the month, because mktime normalises the fields: 30 January
    // plus 5 days goes in as 35 January and comes out as 4 February.
    time.tm_mday = now.day + days;
    time.tm_hour = now.hour;
    // A negative value lets mktime work out whether summer time applies on the target day, which
    // may differ from today.
    time.tm_isdst = -1;
    std::mktime(&time);
    platform::LocalTime then{time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour};
    return bets::stampOf(then);
}

// Clears the whole field first, so no rest of a longer old text stays behind, and copies at most N
// - 1 bytes, so the field always ends in a zero. Longer text is cut.
template <size_t N>
void putText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

std::string money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// The log's word for a status.
const char* statusWord(BetStatus status) {
    switch (status) {
        case BetStatus::ok:
            return "ok";
        case BetStatus::abandoned:
            return "abandoned";
        case BetStatus::lockLost:
            return "lock-lost";
        case BetStatus::damaged:
            return "damaged";
        case BetStatus::full:
            return "full";
        case BetStatus::linkError:
            return "link-error";
        case BetStatus::unwritten:
            return "unwritten";
        case BetStatus::refused:
            return "refused";
        case BetStatus::inUse:
            return "in-use";
    }
    // Reached only by a value that no case names. The switch has no default, so a compiler that
    // checks enum switches can point out a status added later.
    return "?";
}

// Shares the words ok, lock-lost and abandoned with statusWord and changeWord, so the log reads
// alike whichever step met the trouble.
const char* lockWord(platform::LockResult result) {
    switch (result) {
        case platform::LockResult::granted:
            return "ok";
        case platform::LockResult::busy:
            return "busy";
        case platform::LockResult::lost:
            return "lock-lost";
        case platform::LockResult::abandoned:
            return "abandoned";
    }
    return "?";
}

const char* changeWord(RecordChange change) {
    switch (change) {
        case RecordChange::stored:
            return "ok";
        case RecordChange::abandoned:
            return "abandoned";
        case RecordChange::lockLost:
            return "lock-lost";
        case RecordChange::unwritten:
            return "unwritten";
    }
    return "?";
}

}  // namespace

// The station number is mixed into the seed so that stations started with the same seed play
// differently: with seed 1, station 0 starts from 1000003 and station 1 from 1000004.
Station::Station(int number, uint64_t seed, StationLog& log)
    : number_(number), random_(seed * 1000003u + static_cast<uint64_t>(number)), log_(log) {
    log_.setStation(number);
}

int16_t Station::shownBet() {
    return shown;
}

// Both ends can be drawn, and low must not exceed high. Callers that index a list therefore turn
// away an empty one first, since its upper end would be -1.
int Station::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

// Takes one number from the generator per call, so adding, removing or reordering calls changes
// everything a given seed does afterwards.
bool Station::chance(int percent) {
    return between(1, 100) <= percent;
}

bool Station::start() {
    buildPaths();
    createLists();
    // The hooks are set before the files are opened, so that messages from those steps reach the
    // log. They capture this station, which must outlive any call to them.
    platform::setMessageHook([this](platform::MessageKind, const std::string& text) {
        log_.line("message \"%s\"", text.c_str());
    });
    loadSetup();
    if (setupDamaged()) reportSetupDamaged();
    platform::setWaitingHook(
        [this](bool waiting) { log_.line(waiting ? "waiting for another station" : "waited"); });
    if (!openBetFile()) {
        log_.line("cannot open %s", betsPath.c_str());
        return false;
    }
    if (!openNamesFile()) {
        log_.line("cannot open %s", namesPath.c_str());
        return false;
    }
    openCategoryFile();
    // As the login does: a change that a station left half done when it died is undone first.
    if (platform::recoverJournal() != platform::LockResult::granted) {
        log_.line("cannot recover %s", platform::journalPath().c_str());
        return false;
    }
    readPlayerCount();
    if (playerCountDamaged()) {
        reportNamesFileDamaged();
        return false;
    }
    logInAtRandom();
    // logInAtRandom returns nothing, so the name tells whether it worked: logIn turns away a
    // record with an empty name and copies any other into CurrentPlayer.
    return CurrentPlayer.name[0] != '\0';
}

namespace {

// One entry of the table that act draws from. The name is what restrictTo accepts, and the weight
// counts relative to the total of the operations allowed, so the weights need not add up to 100.
struct Operation {
    const char* name;
    int weight;
    void (Station::*run)();
};

// The operations and how often each is chosen.
const Operation kOperations[] = {
    {"wager", 35, &Station::wager},           {"create-bet", 10, &Station::createBet},
    {"settle", 16, &Station::settle},         {"view", 8, &Station::view},
    {"log-in", 8, &Station::logInAtRandom},   {"open-account", 5, &Station::openAccount},
    {"edit-bet", 6, &Station::editBet},       {"change-password", 4, &Station::changePassword},
    {"edit-player", 4, &Station::editPlayer}, {"create-category", 3, &Station::createCategory},
};

}  // namespace

// Checks all names before storing them, so an unknown one leaves the earlier choice in force. An
// empty list allows every operation.
bool Station::restrictTo(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const bool known = std::any_of(std::begin(kOperations), std::end(kOperations),
                                       [&](const Operation& op) { return name == op.name; });
        if (!known) return false;
    }
    only_ = names;
    return true;
}

void Station::act() {
    // Each operation is one action of the user, as one command of the application is.
    platform::ActionScope action;
    auto allowed = [this](const Operation& op) {
        return only_.empty() || std::find(only_.begin(), only_.end(), op.name) != only_.end();
    };
    // The total cannot be 0, since restrictTo lets in only names from the table and all weights
    // there are positive; between relies on that.
    int total = 0;
    for (const Operation& op : kOperations) total += allowed(op) ? op.weight : 0;
    int pick = between(1, total);
    for (const Operation& op : kOperations) {
        if (!allowed(op)) continue;
        // Walks the table until the weights passed use up the pick. With only wager (35) and
        // settle (16) allowed the total is 51: picks 1 to 35 run wager, and a pick of 40 leaves 5
        // after wager and -11 after settle, which runs.
        pick -= op.weight;
        if (pick <= 0) {
            (this->*op.run)();
            return;
        }
    }
}

// Makes the account the current player without asking for a password. On an unreadable or nameless
// record it returns before touching CurrentPlayer, so whoever was logged in stays so.
bool Station::logIn(int16_t id) {
    PlayerRecord record;
    if (!readPlayerRecord(id, record) || record.name[0] == '\0') return false;
    // Starts from an empty state so that nothing of the previous account is carried over. The copy
    // of the name below leaves out the last byte, which this reset has made zero, so the name
    // stays terminated.
    CurrentPlayer = CurrentPlayerState{};
    CurrentPlayer.id = id;
    std::memcpy(CurrentPlayer.name, record.name, sizeof CurrentPlayer.name - 1);
    // Player 0 gets all sixteen privilege bits, whatever the record holds.
    CurrentPlayer.privileges = id == 0 ? 0xFFFF : record.privileges;
    takeCurrentPlayerRecord(record);
    loadCategories(readBetFileHeader().categoryCount);
    log_.line("log-in player=%d free=%s staked=%s", id, money(record.freeFunds).c_str(),
              money(record.staked).c_str());
    return true;
}

void Station::logInAtRandom() {
    // The count comes from a file that other stations change, so it is read anew and kept within
    // the range of valid ids. With no players yet, opening an account also logs it in.
    const int count = std::clamp<int>(readPlayerCount(), 0, kMaxPlayers);
    if (count == 0) {
        openAccount();
        return;
    }
    // Players share a few accounts now and then, so that one account is at work on two
    // stations at once.
    const int last = chance(50) ? std::min(count, kSharedAccounts) - 1 : count - 1;
    // With 10 players, half the draws pick from ids 0 to 3 and the other half from 0 to 9; with 2
    // players both cases pick from 0 to 1.
    if (!logIn(static_cast<int16_t>(between(0, last)))) log_.line("log-in failed");
}

void Station::openAccount() {
    if (setupRecord.disallowNewAccounts != 0 || accountsOpened_ >= kAccountsPerStation) {
        log_.line("open-account skipped");
        return;
    }
    char name[kPlayerNameSize];
    // Station number and counter keep the names of differently numbered stations apart. The
    // counter moves on only after a success, so a failed attempt is repeated under the same name.
    std::snprintf(name, sizeof name, "Station %d player %02d", number_, accountsOpened_);
    const std::string password = randomPassword();
    int16_t id = -1;
    PlayerRecord record;
    // The login matched the name against the records it read: none of them holds it.
    const int knownCount = std::clamp<int>(readPlayerCount(), 0, kMaxPlayers);
    // The leading :: calls the application's function; without it the member of the same name
    // would hide it.
    const OpenAccountResult result = ::openAccount(name, password.c_str(), knownCount, id, record);
    if (result != OpenAccountResult::opened) {
        // Indexed by the numeric value of OpenAccountResult, so the words must stay in the order
        // of its enumerators, and a new result needs a word here or the lookup runs past the end.
        static const char* const kWords[] = {"opened",        "taken",     "full",
                                             "lock-lost",     "abandoned", "names-damaged",
                                             "setup-damaged", "unwritten"};
        log_.line("open-account %s", kWords[static_cast<int>(result)]);
        return;
    }
    ++accountsOpened_;
    // Logged with six decimals, unlike the amounts that go through money, so that a fraction of a
    // cent is not rounded away.
    log_.line("open-account id=%d handed-out=%.6f", id, static_cast<double>(record.freeFunds));
    logIn(id);
}

std::string Station::randomPassword() {
    std::string password;
    // The length is drawn once, in the loop's initialiser; the letters follow, one draw for each.
    for (int i = between(1, 12); i > 0; --i) password += static_cast<char>(between('a', 'z'));
    return password;
}

void Station::changePassword() {
    // Stations that share the account can still use it afterwards, because logIn does not check
    // passwords.
    log_.line("change-password player=%d %s", CurrentPlayer.id,
              changeWord(storePassword(randomPassword())));
}

void Station::editPlayer() {
    if (!(CurrentPlayer.privileges & pvAccountsManager)) {
        log_.line("edit-player not-allowed");
        return;
    }
    const int count = std::clamp<int>(readPlayerCount(), 0, kMaxPlayers);
    if (count == 0) return;
    const int id = between(0, count - 1);
    PlayerRecord record;
    if (!readPlayerRecord(id, record)) return;
    // The fields as first read are kept beside the edited ones, and storePlayerEdits is given
    // both, along with room for the record before and after the change.
    const PlayerEditFields shownFields = editFieldsOf(record);
    PlayerEditFields edited = shownFields;
    // Moves the free funds by -20.00 to +50.00 but not below zero: 5.00 with a draw of -2000
    // becomes 0.00.
    const double target = std::max(0.0, record.freeFunds + between(-2000, 5000) / 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%8.2f", target);
    // Keeps the text to eight characters, the width it is padded to: 12.5 becomes three spaces and
    // 12.50, while a longer number loses its end.
    edited.freeFunds = std::string(text).substr(0, 8);
    // The exclusive or flips the referee privilege, so an edit may grant it or take it away.
    // Player 0 is left out.
    if (id != 0 && chance(20)) edited.privileges ^= pvReferee;
    PlayerRecord written;
    PlayerRecord previous{};
    const RecordChange change = storePlayerEdits(id, shownFields, edited, written, &previous);
    if (change != RecordChange::stored) {
        log_.line("edit-player id=%d %s", id, changeWord(change));
        return;
    }
    // The change is measured from previous, not from the record read above, because another
    // station may have altered the funds between that read and the store.
    log_.line("edit-player id=%d changed=%.6f", id,
              static_cast<double>(written.freeFunds) - static_cast<double>(previous.freeFunds));
}

void Station::createCategory() {
    if (!(CurrentPlayer.privileges & pvCreateCategories) ||
        categoriesCreated_ >= kCategoriesPerStation) {
        log_.line("create-category skipped");
        return;
    }
    char name[32];
    // The spaces around the name are part of the input, so createCategory is handed a name that is
    // not trimmed.
    std::snprintf(name, sizeof name, "  Topic %d-%d  ", number_, categoriesCreated_);
    const CategoryCreation creation = ::createCategory(name);
    if (creation.outcome == CategoryOutcome::created) ++categoriesCreated_;
    log_.line("create-category number=%d outcome=%d", creation.number,
              static_cast<int>(creation.outcome));
}

void Station::createBet() {
    if (!(CurrentPlayer.privileges & pvCreateBets) || stationCategoryCount == 0) {
        log_.line("create-bet skipped");
        return;
    }
    const bets::DateStamp now = bets::nowStamp();
    BetDialogData terms = newBetTerms(now);
    const std::string proposition =
        "Station " + std::to_string(number_) + " says\r\nso " + std::to_string(between(1, 99999));
    putText(terms.proposition, proposition);
    terms.propositionLength = static_cast<uint16_t>(proposition.size());
    if (chance(15)) terms.access |= accessPrivate;
    if (chance(15)) terms.access |= accessSecret;
    // Draws any kind from bkEven to bkPool, which needs the enumerators between them to be
    // consecutive.
    terms.odds = static_cast<uint16_t>(between(bkEven, bkPool));
    if (chance(10)) terms.startDate = stampFromNow(1);  // not open yet
    terms.endDate = stampFromNow(between(2, 30));
    // Drawn independently of the end date, so it may well fall before it, say settlement in 5 days
    // and end in 20. checkBetTerms judges the combination, and a refusal is logged as an ordinary
    // outcome.
    terms.settlementDate = stampFromNow(between(2, 40));
    const std::vector<std::string> refused = checkBetTerms(terms, false, now, nullptr);
    if (!refused.empty()) {
        log_.line("create-bet refused \"%s\"", refused.front().c_str());
        return;
    }
    const int oddsFor = between(1, 9);
    const int oddsAgainst = between(1, 9);
    const int players = std::clamp<int>(readPlayerCount(), 1, kMaxPlayers);
    BetRecord bet{};
    bet.author = CurrentPlayer.id;
    bet.category = static_cast<int16_t>(between(0, stationCategoryCount - 1));
    // The referee is any player, the author included. The kind is read from the bet only after
    // this call, which fills it in from the terms.
    applyBetTerms(terms, oddsFor, oddsAgainst, static_cast<int16_t>(between(0, players - 1)), bet);
    if (bet.kind == bkPool) {
        const PoolSizeData shownPool = poolSizeOf(bet);
        PoolSizeData typed = shownPool;
        std::snprintf(typed.outcomes, sizeof typed.outcomes, "%d",
                      between(2, chance(10) ? 365 : 6));
        // Stakes run from 0.50 to 10.00 in whole cents.
        std::snprintf(typed.stake, sizeof typed.stake, "%.2f", between(50, 1000) / 100.0);
        typed.options = static_cast<uint16_t>(between(0, 3));
        const std::vector<std::string> poolRefused = takePoolSize(typed, shownPool, bet, nullptr);
        if (!poolRefused.empty()) {
            log_.line("create-bet refused \"%s\"", poolRefused.front().c_str());
            return;
        }
    }
    // The confirmation view raises the state by the dates, as Display a Bet does.
    raiseStateByDates(bet, now);
    const BetStatus status = storeNewBet(bet);
    if (status != BetStatus::ok) {
        log_.line("create-bet %s", statusWord(status));
        return;
    }
    // storeNewBet leaves the new bet's number in betBuffer. From here the bet counts as shown, and
    // the way out has to go through leaveBet.
    const int16_t number = betBuffer.number;
    shown = number;
    log_.line("create-bet bet=%d kind=%d category=%d referee=%d flags=%d", number, bet.kind,
              bet.category, bet.referee, bet.flags);
    // A few invitations; a long list now and then fills continuation records.
    const int invitations = chance(5) ? between(8, 70) : between(0, 3);
    for (int i = 0; i < invitations; ++i) {
        const auto player = static_cast<int16_t>(between(0, players - 1));
        // The author is passed over without another draw, so fewer invitations than drawn may go
        // out. The same player can also come up twice.
        if (player == CurrentPlayer.id) continue;
        const BetStatus invited = invitePlayer(number, player);
        log_.line("invite bet=%d player=%d %s", number, player, statusWord(invited));
        // Leaves the loop rather than the method, so that leaveBet below still runs.
        if (invited != BetStatus::ok) break;
    }
    leaveBet(number);
}

// Follows the chain of each category without a lock, so the list is a snapshot that may be stale
// by the time it is used; showBet checks the chosen bet again. Bets come out category by category,
// in chain order.
std::vector<BetRecord> Station::unsettledBets() {
    std::vector<BetRecord> bets;
    const BetFileHeader header = readBetFileHeader();
    for (int c = 0; c < kMaxCategories; ++c) {
        int link = header.categoryHead[c];
        // The step count ends the walk even if links changed in mid-read form a loop, and the
        // range check keeps a bad link from being read as a record.
        for (int steps = 0; link >= 1 && link <= header.lastRecord && steps <= header.lastRecord;
             ++steps) {
            const BetRecord bet = readBet(link);
            // A record that has moved to another category, changed its number or been settled no
            // longer belongs to this chain, so its link is not followed. The walk goes on with the
            // next category.
            if (bet.category != c || bet.number != link || betState(bet) == bsSettled) break;
            bets.push_back(bet);
            link = bet.nextLink;
        }
    }
    return bets;
}

// On true the record is locked and betBuffer holds it, and the caller must call leaveBet on every
// path out. On false nothing stays locked.
bool Station::showBet(int16_t n, bool settledToo) {
    const platform::LockResult locked = lockBetRecordFor(n, kShowWaitMs);
    if (locked != platform::LockResult::granted) {
        log_.line("show bet=%d %s", n, lockWord(locked));
        return false;
    }
    // Read again under the lock, because the caller chose the bet from an unlocked walk and
    // another station may have settled or replaced it since.
    betBuffer = readBet(n);
    if (betBuffer.number != n || (!settledToo && betState(betBuffer) == bsSettled)) {
        unlockBetRecord(n);
        log_.line("show bet=%d gone", n);
        return false;
    }
    shown = n;
    return true;
}

void Station::leaveBet(int16_t n) {
    unlockBetRecord(n);
    shown = 0;
}

bool Station::tallyShownBet() {
    shownSlots.clear();
    // The tally is shared and still holds the last bet's figures, so it is reset before the slots
    // are added. Slots and tally are filled in one pass and so describe the same state of the bet.
    resetTally(wagerTally, betBuffer);
    const float ratio = oddsRatio(betBuffer);
    const bool pool = betBuffer.kind == bkPool;
    const BetStatus status = walkWagerSlots(betBuffer, [&](int, const WagerSlot& slot, int16_t) {
        shownSlots.push_back(slot);
        tallySlot(wagerTally, slot, ratio, pool, CurrentPlayer.id);
        return true;
    });
    // False means the walk ended early and the tally covers just part of the slots; wager and
    // settle then give up.
    return status == BetStatus::ok;
}

int16_t Station::pickBet(const std::vector<BetRecord>& bets) {
    // A few bets draw most players, so that stations meet on them.
    const int count = static_cast<int>(bets.size());
    // The list must not be empty. With 10 bets, 60 draws in 100 come from the last three and the
    // rest from all ten, so one of the last three has a 24% chance and any other 4%.
    const int low = chance(60) ? std::max(0, count - kHotBets) : 0;
    return bets[between(low, count - 1)].number;
}

void Station::wager() {
    const std::vector<BetRecord> bets = unsettledBets();
    if (bets.empty()) {
        log_.line("wager no-bet");
        return;
    }
    const int16_t n = pickBet(bets);
    if (!showBet(n)) return;
    const bool read = tallyShownBet();
    const int16_t me = CurrentPlayer.id;
    const bool holdsSlot = std::any_of(shownSlots.begin(), shownSlots.end(),
                                       [me](const WagerSlot& slot) { return slot.player == me; });
    // A player who already has a slot may see the bet whatever its access; for others the scan
    // rules decide.
    const bool visible = holdsSlot || visibleWithoutSlot(scAll, scanFieldsOf(betBuffer), me);
    if (!read || !visible || !raiseStateByDates(betBuffer, bets::nowStamp())) {
        log_.line("wager bet=%d cannot", n);
        leaveBet(n);
        return;
    }
    // The entry is chosen before the wager step sees the stored free funds, as a player types
    // it looking at the screen.
    const int roll = between(1, 100);
    // In a pool oddsFor is the number of outcomes, and 0 stands for no choice. The draw is made
    // for other kinds as well, where the outcome goes unused.
    const unsigned outcome = chance(5) ? 0 : static_cast<unsigned>(between(1, betBuffer.oddsFor));
    const double wanted = between(100, 4000) / 100.0;
    // Kept as the funds on the user's screen. placeWager hands the function below its own figure,
    // which can differ when the same account is at work on another station.
    const double shownFree = CurrentPlayer.freeFunds;
    const PlacedWager placed = placeWager(n, [&](float freeFunds) {
        if (betBuffer.kind == bkPool) {
            return decidePoolWager(betBuffer, wagerTally, outcome, freeFunds);
        }
        // Mostly a fair amount on one side; now and then what the wager step refuses.
        std::string amount = money(std::min<double>(shownFree, wanted));
        // Rolls 1 to 50 bet for and 51 to 94 against, 95 asks for a dollar more than the screen
        // showed, 96 fills both sides, 97 is negative, 98 is no number, and 99 and 100 leave both
        // blank.
        std::string forText = roll <= 50 ? amount : "";
        std::string againstText = roll > 50 && roll <= 94 ? amount : "";
        if (roll == 95) forText = money(shownFree + 1);
        if (roll == 96) forText = againstText = "1";
        if (roll == 97) againstText = "-5";
        if (roll == 98) forText = "lots";
        return decideWager(betBuffer, forText.c_str(), againstText.c_str(), freeFunds);
    });
    switch (placed.decision.verdict) {
        case WagerVerdict::rejected:
            log_.line("wager bet=%d rejected \"%s\"", n, placed.decision.message.c_str());
            break;
        case WagerVerdict::noWager:
            log_.line("wager bet=%d none", n);
            break;
        case WagerVerdict::accepted:
            log_.line("wager bet=%d for=%s against=%s %s", n, money(wagerFor).c_str(),
                      money(wagerAgainst).c_str(), statusWord(placed.status));
            break;
    }
    leaveBet(n);
}

void Station::editBet() {
    const int16_t me = CurrentPlayer.id;
    std::vector<BetRecord> bets = unsettledBets();
    std::erase_if(bets, [me](const BetRecord& bet) {
        return !passesScanFilter(scYours, scanFieldsOf(bet), bet.category, me);
    });
    if (bets.empty()) {
        log_.line("edit-bet no-bet");
        return;
    }
    const int16_t n = bets[between(0, static_cast<int>(bets.size()) - 1)].number;
    if (!showBet(n)) return;
    // A copy is needed because applyBetTerms overwrites betBuffer, while the checks and the
    // referee below refer to the bet as it was.
    const BetRecord before = betBuffer;
    bool placed = false;
    if (findRealWagers(before, placed) != BetStatus::ok) {
        leaveBet(n);
        return;
    }
    // Null tells the checks that the odds are still free to change; once there are real wagers
    // they get the old bet to compare with.
    const BetRecord* lockedOdds = placed ? &before : nullptr;
    BetDialogData terms = termsOfBet(before);
    const std::string proposition = "Edited by station " + std::to_string(number_) + "\r\n#" +
                                    std::to_string(between(1, 99999));
    putText(terms.proposition, proposition);
    terms.propositionLength = static_cast<uint16_t>(proposition.size());
    terms.endDate = stampFromNow(between(2, 30));
    // Without wagers the odds may change too; with them the change is refused.
    int oddsFor = before.oddsFor;
    int oddsAgainst = before.oddsAgainst;
    if (before.kind == bkFixed && chance(30)) {
        oddsFor = between(1, 9);
        oddsAgainst = between(1, 9);
    }
    std::vector<std::string> refused = checkBetTerms(terms, true, bets::nowStamp(), lockedOdds);
    if (refused.empty() && before.kind == bkFixed) {
        refused = checkFixedOdds(oddsFor, oddsAgainst, lockedOdds);
    }
    if (!refused.empty()) {
        log_.line("edit-bet bet=%d refused \"%s\"", n, refused.front().c_str());
        leaveBet(n);
        return;
    }
    applyBetTerms(terms, oddsFor, oddsAgainst, before.referee, betBuffer);
    // Written while the record is still locked, so no change by another station can fall between
    // showBet's read and this write.
    const BetStatus status = reportLockFailure(writeBackBet(n, betBuffer));
    log_.line("edit-bet bet=%d odds=%d:%d wagers=%d %s", n, betBuffer.oddsFor,
              betBuffer.oddsAgainst, placed, statusWord(status));
    leaveBet(n);
}

void Station::settle() {
    const int16_t me = CurrentPlayer.id;
    std::vector<BetRecord> bets = unsettledBets();
    std::erase_if(bets, [me](const BetRecord& bet) {
        return !passesScanFilter(scReferee, scanFieldsOf(bet), bet.category, me);
    });
    if (bets.empty()) {
        log_.line("settle no-bet");
        return;
    }
    const int16_t n = pickBet(bets);
    if (!showBet(n)) return;
    if (!tallyShownBet()) {
        leaveBet(n);
        return;
    }
    const int roll = between(1, 100);
    // Of 100 rolls, 5 make no choice, 40 settle as true, 40 as false and 15 cancel the bet.
    const int choice = roll <= 5 ? 0 : roll <= 45 ? brTrue : roll <= 85 ? brFalse : brCanceled;
    PoolOutcome pool{0, 0};
    if (betBuffer.kind == bkPool) {
        // Mostly an outcome somebody chose, now and then one nobody did or " NO BET".
        std::vector<unsigned> chosen;
        for (const WagerSlot& slot : shownSlots) {
            // In a pool the slot's amount is the number of the outcome chosen. Repeats are kept,
            // so slots of 3, 3 and 5 make 3 twice as likely to be picked as 5.
            if (slot.amount >= 1) chosen.push_back(static_cast<unsigned>(slot.amount));
        }
        // When somebody has chosen, 70% take such an outcome, 24% any outcome of the pool, and the
        // remaining 6% leave the selection at 0.
        if (!chosen.empty() && chance(70)) {
            pool.selected = chosen[between(0, static_cast<int>(chosen.size()) - 1)];
        } else if (chance(80)) {
            pool.selected = static_cast<unsigned>(between(1, betBuffer.oddsFor));
        }
        // Outcome 1 is counted at index 0. The range check keeps a selection of 0 from reading
        // before the array, and winners then stays 0.
        if (pool.selected >= 1 && pool.selected <= kMaxPoolOutcomes) {
            pool.winners = wagerTally.outcomeBets[pool.selected - 1];
        }
    }
    const BetStatus status = settleBet(n, choice, pool);
    log_.line("settle bet=%d kind=%d choice=%d outcome=%u winners=%u slots=%zu %s", n,
              betBuffer.kind, choice, pool.selected, pool.winners, shownSlots.size(),
              statusWord(status));
    leaveBet(n);
}

void Station::view() {
    std::vector<int16_t> numbers;
    for (const BetRecord& bet : unsettledBets()) numbers.push_back(bet.number);
    const int16_t settledHead = readBetFileHeader().settledHead;
    // Adds the first bet of the settled chain, which is why showBet is told below to accept
    // settled bets.
    if (settledHead > 0) numbers.push_back(settledHead);
    if (numbers.empty()) {
        log_.line("view no-bet");
        return;
    }
    const int16_t n = numbers[between(0, static_cast<int>(numbers.size()) - 1)];
    if (!showBet(n, true)) return;
    tallyShownBet();
    // Keeps the record locked for up to 3 ms, as a user looking at the screen would, so that other
    // stations have to wait for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 3)));
    log_.line("view bet=%d slots=%zu", n, shownSlots.size());
    leaveBet(n);
}
