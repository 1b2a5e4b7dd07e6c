/*
 * Turns the loaded game files into report rows and leaves the files as they are: a step that needs
 * a changed bet works on a copy. standings ranks the players by total money; openBets and
 * settledBets filter the bets and share betRow to fill a row. statement passes each bet on which
 * the player holds a wager to addOpenWagers or, once settled, to addResult. Wager counts and
 * coverage come from a tally built by running a bet's slots in their stored order through
 * tallySlot.
 */
#include "report/reports.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "accounts/matching.h"
#include "integrity/json_text.h"
#include "notices/notice_record.h"
#include "platform/console_text.h"
#include "platform/cp437.h"
#include "platform/printf_text.h"
#include "wagering/bet_display_texts.h"
#include "wagering/bet_state.h"
#include "wagering/settlement_rules.h"
#include "wagering/wager_area.h"
#include "wagering/wager_list.h"
#include "wagering/wager_tally.h"

namespace report {

namespace {

constexpr const char* kClosedAccount = "(account closed)";

// The CP437 name of a player as the bet screens take it: empty for an account whose name was
// emptied or an id the file does not hold.
std::string cp437Name(const GameFiles& files, int id) {
    if (id < 0 || id >= static_cast<int>(files.players.size())) return "";
    const PlayerRecord& record = files.players[id];
    // strnlen stops at the field's size, because a name that fills the whole field has no closing
    // NUL.
    return std::string(record.name, strnlen(record.name, kPlayerNameSize));
}

// Both cases in which cp437Name is empty, an emptied name and an id outside the table, end up as
// the closed-account text.
std::string nameOf(const GameFiles& files, int id) {
    const std::string name = cp437Name(files, id);
    return name.empty() ? kClosedAccount : platform::cp437ToUtf8Text(name);
}

std::string categoryOf(const GameFiles& files, int category) {
    if (category < 0 || category >= static_cast<int>(files.categoryLines.size())) return "";
    return platform::cp437ToUtf8Text(categoryName(files.categoryLines[category].c_str()));
}

// Lines of a proposition end in a blank and a line feed.
std::string firstLine(const BetRecord& bet) {
    std::string line(bet.proposition, strnlen(bet.proposition, kPropositionSize));
    // Without a line feed find gives npos, and substr then keeps the whole text.
    line = line.substr(0, line.find('\n'));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return platform::cp437ToUtf8Text(line);
}

// "HH:00 YYYY/MM/DD", as the display shows a date.
std::string shownDate(const bets::DateStamp& stamp) {
    // The hour is taken from offset 11 and the date from the first ten characters, so a stamp
    // starting "2024/05/06 18" shows as "18:00 2024/05/06". The minutes are the literal "00".
    return platform::printfText("%.2s:00 %.10s", stamp.text + 11, stamp.text);
}

std::string kindOf(const BetRecord& bet) {
    switch (bet.kind) {
        case bkEven:
            return "Even odds";
        case bkFixed:
            return "Fixed odds";
        case bkFloating:
            return "Floating odds";
        case bkPool:
            return "Pool";
        default:
            return "";
    }
}

bool isPool(const BetRecord& bet) {
    return bet.kind == bkPool;
}

// In a pool the slot's amount is an outcome number, not money, so the stake is read from the bet's
// totalAgainst. In the other kinds the sign of the amount gives the side: -25 is a stake of 25
// against. An amount of 0 is a reserved slot and gives 0 in either case.
double stakeOf(const BetRecord& bet, float amount) {
    if (isPool(bet)) return amount != 0 ? bet.totalAgainst : 0;
    return std::fabs(static_cast<double>(amount));
}

std::string sideOf(const BetRecord& bet, float amount) {
    // Zero has to be tested first; otherwise a reserved slot would come out as "outcome 0" or
    // "for".
    if (amount == 0) return "reserved";
    if (isPool(bet)) return platform::printfText("outcome %.0f", static_cast<double>(amount));
    return amount < 0 ? "against" : "for";
}

// The tally as the bet browser makes it for viewer.
WagerTally screenTally(const BetRecord& bet, const std::vector<WagerSlot>& slots, int16_t viewer) {
    WagerTally tally{};
    resetTally(tally, bet);
    for (const WagerSlot& slot : slots) tallySlot(tally, slot, oddsRatio(bet), isPool(bet), viewer);
    return tally;
}

// The tally of a bet's wagers as they were while it was open: a settled pool's oddsAgainst
// holds its winning outcome, and 0 for " NO BET" makes the screen tally nothing.
WagerTally tallyOf(const FiledBet& filed, int16_t viewer) {
    // Changing a copy keeps the winning outcome in filed.bet, where poolOutcomeOf still reads it.
    BetRecord bet = filed.bet;
    if (isPool(bet) && betState(bet) == bsSettled) bet.oddsAgainst = 1;
    return screenTally(bet, filed.slots, viewer);
}

BetRow betRow(const GameFiles& files, const FiledBet& filed, const std::string& state) {
    const BetRecord& bet = filed.bet;
    // The viewer -1 is no player's id, so this tally is made from nobody's point of view. It
    // supplies the reserved slots for the count below, while the totals sentences take theirs from
    // screenTally.
    const WagerTally tally = tallyOf(filed, -1);
    BetRow row{};
    row.number = bet.number;
    row.category = categoryOf(files, bet.category);
    row.state = state;
    row.proposition = firstLine(bet);
    row.kind = kindOf(bet);
    row.odds = oddsSentences(bet);
    // In the words of the screen, whose tally of a pool settled on " NO BET" counts no slot.
    row.totals = totalsSentences(bet, screenTally(bet, filed.slots, -1).reservedSlots);
    row.pool = isPool(bet);
    row.wagersAgainst = row.pool ? 0 : bet.againstCount;
    // What is neither against nor reserved is for: 10 slots with 3 against and 2 reserved leave 5.
    // A pool subtracts only its reserved slots.
    row.wagersFor = bet.slotCount - row.wagersAgainst - tally.reservedSlots;
    row.totalFor = check::toCents(bet.totalFor);
    row.totalAgainst = check::toCents(bet.totalAgainst);
    if (row.pool) row.poolStake = row.totalAgainst;
    row.end = shownDate(bet.endDate);
    row.settlement = shownDate(bet.settlementDate);
    row.author = nameOf(files, bet.author);
    row.referee = nameOf(files, bet.referee);
    row.secret = (bet.flags & boSecret) != 0;
    // Returning here leaves row.wagers empty while the totals above are already filled in. Writing
    // the test as a negated comparison also stops a ratio that is not a number, which "<= 0" would
    // let pass.
    if (row.secret || !(oddsRatio(bet) > 0)) return row;
    for (size_t i = 0; i < filed.slots.size(); ++i) {
        const WagerSlot& slot = filed.slots[i];
        // The line is formatted with the CP437 name and converted as a whole afterwards. The
        // result of nameOf is UTF-8 already and would be converted twice. An empty name is handed
        // over as nullptr.
        const std::string name = cp437Name(files, slot.player);
        row.wagers.push_back(
            {slot.player, nameOf(files, slot.player), sideOf(bet, slot.amount),
             check::toCents(stakeOf(bet, slot.amount)),
             platform::cp437ToUtf8Text(formatWagerLine(slot, row.pool, static_cast<int>(i),
                                                       name.empty() ? nullptr : name.c_str()))});
    }
    return row;
}

AccountMoney moneyOf(const PlayerRecord& record) {
    // The total is added in double from the unrounded amounts and rounded once, so it is not the
    // sum of two rounded figures.
    return {check::toCents(record.freeFunds), check::toCents(record.staked),
            check::toCents(static_cast<double>(record.freeFunds) + record.staked)};
}

bool isPublic(const BetRecord& bet) {
    return !(bet.flags & boPrivate);
}

bool holdsWager(const FiledBet& filed, int player) {
    // A reserved slot has the amount 0 and does not count, so an invitation alone does not bring a
    // bet into a statement.
    return std::any_of(filed.slots.begin(), filed.slots.end(), [player](const WagerSlot& slot) {
        return slot.player == player && slot.amount != 0;
    });
}

// The winning outcome of a settled pool and the wagers on it, as the referee's display
// counted them.
PoolOutcome poolOutcomeOf(const FiledBet& filed) {
    const int selected = filed.bet.oddsAgainst;
    if (!isPool(filed.bet) || selected < 1 || selected > kMaxPoolOutcomes) {
        // Other kinds of bet and outcomes out of range get a count of 0. A negative value is
        // raised to 0 first, since it would turn into a huge number as unsigned.
        return {static_cast<unsigned>(std::max(selected, 0)), 0};
    }
    // Outcomes count from 1 and the array from 0, so outcome 3 reads outcomeBets[2]. The range
    // check above keeps the index inside the array.
    return {static_cast<unsigned>(selected), tallyOf(filed, -1).outcomeBets[selected - 1]};
}

const char* noticeKindWord(char kind) {
    switch (kind) {
        case notices::nkWon:
            return "won";
        case notices::nkLost:
            return "lost";
        case notices::nkCanceled:
            return "canceled";
        case notices::nkInvitation:
            return "invited";
        case notices::nkReferee:
            return "referee";
        default:
            // nullptr tells statement to leave the notice out.
            return nullptr;
    }
}

void addOpenWagers(const GameFiles& files, const FiledBet& filed, int16_t player,
                   Statement& statement) {
    const BetRecord& bet = filed.bet;
    // An empty slot list gives a tally that is reset but has counted nothing; the loop below then
    // adds the slots one at a time.
    WagerTally tally = screenTally(bet, {}, player);
    for (const WagerSlot& slot : filed.slots) {
        // The state before each slot is kept so that the slot's own effect can be measured. Slots
        // of other players must be tallied before they are skipped, because the tally runs on
        // through the whole bet and its final state supplies the position texts.
        const WagerTally before = tally;
        tallySlot(tally, slot, oddsRatio(bet), isPool(bet), player);
        if (slot.player != player || slot.amount == 0) continue;
        StatementWager wager{bet.number,
                             categoryOf(files, bet.category),
                             firstLine(bet),
                             sideOf(bet, slot.amount),
                             check::toCents(stakeOf(bet, slot.amount)),
                             std::nullopt};
        if (!isPool(bet)) {
            // Unless the bet covers every wager in full, the covered part is what this slot added
            // to the viewer's two sums: if together they rise from 40 to 65, then 25 of the wager
            // is covered.
            const double covered = coversEveryWager(bet)
                                       ? wager.amount
                                       : (tally.viewerFor - before.viewerFor) +
                                             (tally.viewerAgainst - before.viewerAgainst);
            wager.covered = check::toCents(covered);
        }
        statement.wagers.push_back(wager);
    }
    // This follows the loop because the texts need the finished tally. It adds one position line
    // for the bet, however many wagers the player has on it.
    if (!isPool(bet)) {
        const WagerAreaTexts texts = wagerAreaTexts(bet, tally, 0);
        statement.positions.push_back(platform::printfText("#%d: ", bet.number) +
                                      texts.positionFor + " " + texts.positionAgainst);
    }
}

void addResult(const GameFiles& files, const FiledBet& filed, int16_t player,
               Statement& statement) {
    const BetRecord& bet = filed.bet;
    // The bookings run parallel to filed.slots: bookings[i] belongs to slot i. All slots are
    // passed, not just the player's, and the loop picks out his and adds them up.
    const std::vector<SlotBooking> bookings =
        settlementBookings(bet.result, bet, poolOutcomeOf(filed), filed.slots);
    StatementResult result{
        bet.number, categoryOf(files, bet.category), firstLine(bet), settledText(bet), 0, 0, 0};
    for (size_t i = 0; i < filed.slots.size(); ++i) {
        if (filed.slots[i].player != player) continue;
        result.staked += bookings[i].stake;
        result.paidBack += static_cast<double>(bookings[i].credit);
    }
    result.staked = check::toCents(result.staked);
    result.paidBack = check::toCents(result.paidBack);
    // The net is taken from the two rounded sums, so the three figures agree in print: 30.00
    // staked and 45.50 paid back give 15.50.
    result.net = check::toCents(result.paidBack - result.staked);
    statement.results.push_back(result);
}

}  // namespace

// Every record gets a row, closed accounts included. The open wagers are counted over all
// unsettled bets, private ones too, and several wagers on one bet count separately.
std::vector<StandingRow> standings(const GameFiles& files) {
    std::vector<StandingRow> rows;
    for (int id = 0; id < static_cast<int>(files.players.size()); ++id) {
        const PlayerRecord& record = files.players[id];
        StandingRow row{};
        row.player = id;
        row.name = nameOf(files, id);
        row.money = moneyOf(record);
        row.change =
            check::toCents(row.money.total - static_cast<double>(files.setup.startingMoney));
        for (const FiledBet& filed : files.unsettled) {
            for (const WagerSlot& slot : filed.slots) {
                if (slot.player != id || slot.amount == 0) continue;
                ++row.openWagers;
                row.openAmount += stakeOf(filed.bet, slot.amount);
            }
        }
        row.openAmount = check::toCents(row.openAmount);
        rows.push_back(row);
    }
    // The sort is stable, so players with equal totals stay in the order of their ids.
    std::stable_sort(rows.begin(), rows.end(), [](const StandingRow& a, const StandingRow& b) {
        return a.money.total > b.money.total;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        // Equal totals take over the rank above, and the next lower total gets its position in the
        // list: 500, 300, 300, 100 rank as 1, 2, 2, 4. Comparing doubles with == works here
        // because both went through toCents.
        rows[i].rank = i > 0 && rows[i].money.total == rows[i - 1].money.total
                           ? rows[i - 1].rank
                           : static_cast<int>(i) + 1;
    }
    return rows;
}

std::vector<BetRow> openBets(const GameFiles& files, const bets::DateStamp& now) {
    std::vector<BetRow> rows;
    for (const FiledBet& filed : files.unsettled) {
        if (!isPublic(filed.bet)) continue;
        // The dates may move the bet on from its stored state, so the state is worked out on a
        // copy. A bet that is then neither open nor closed is left out; betRow still receives the
        // bet as filed.
        BetRecord bet = filed.bet;
        raiseStateByDates(bet, now);
        if (betState(bet) == bsOpen || betState(bet) == bsClosed) {
            rows.push_back(betRow(files, filed, betState(bet) == bsOpen ? "Open" : "Closed"));
        }
    }
    return rows;
}

std::vector<BetRow> settledBets(const GameFiles& files) {
    std::vector<BetRow> rows;
    for (const FiledBet& filed : files.settled) {
        if (isPublic(filed.bet)) rows.push_back(betRow(files, filed, settledText(filed.bet)));
    }
    return rows;
}

// Converts the typed name to CP437 first, since the records hold that code page, and then returns
// the lowest id that matches.
std::optional<int> playerNamed(const GameFiles& files, const std::string& name) {
    std::string typed;
    for (size_t i = 0; i < name.size();) {
        // UTF-8 to CP437; a character the code page lacks can match no name.
        const auto lead = static_cast<unsigned char>(name[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte, and each further byte adds six bits.
        // For the bytes C3 A9, C3 leaves 3, and 3 shifted by six with 29 (hex) added gives E9, the
        // letter é.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The second condition keeps a sequence cut off at the end of the name from being read
        // past it.
        for (int k = 1; k < length && i + k < name.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(name[i + k]) & 0x3F);
        }
        const int byte = unicodeToCp437(c);
        if (byte <= 0) return std::nullopt;
        typed += static_cast<char>(byte);
        i += length;
    }
    for (int id = 0; id < static_cast<int>(files.players.size()); ++id) {
        const PlayerRecord& record = files.players[id];
        // The lengths must agree, so the beginning of a longer name does not match.
        if (typed.size() == strnlen(record.name, kPlayerNameSize) &&
            nameMatches(typed.c_str(), record)) {
            return id;
        }
    }
    return std::nullopt;
}

Statement statement(const GameFiles& files, int player) {
    // at throws std::out_of_range for an id that is not in the table, before any row is built.
    const PlayerRecord& record = files.players.at(player);
    Statement statement{};
    statement.player = player;
    statement.name = nameOf(files, player);
    statement.money = moneyOf(record);
    const auto id = static_cast<int16_t>(player);
    for (const FiledBet& filed : files.unsettled) {
        if (holdsWager(filed, player)) addOpenWagers(files, filed, id, statement);
    }
    for (const FiledBet& filed : files.settled) {
        if (holdsWager(filed, player)) addResult(files, filed, id, statement);
    }
    for (const notices::NoticeRecord& notice : files.notices) {
        const char* kind = noticeKindWord(notice.noticeKind);
        if (notice.playerId != player || kind == nullptr) continue;
        std::string text = platform::cp437ToUtf8Text({notice.text, sizeof notice.text});
        // Leading blanks are removed; a text of nothing but blanks becomes empty, as npos then
        // erases all of it.
        text.erase(0, text.find_first_not_of(' '));
        statement.notices.push_back({kind, text});
    }
    return statement;
}

}  // namespace report
