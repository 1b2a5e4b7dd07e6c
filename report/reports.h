// The four reports of wg_report as rows of values, ready for any of its formats. Texts are
// UTF-8 (names, categories and propositions converted from CP437 as the screen shows them);
// amounts are dollars, printed with two decimals. The wordings of odds, totals and results are
// those of the bet display, and the money of coverage and settlement comes from the tally and
// the settlement rules that wagora itself books with.
//
// A report is public: private bets are left out of the bet lists, and a secret bet shows its
// totals but not its wagers. A player's statement shows all of his own wagers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/date_stamp.h"
#include "report/game_files.h"

namespace report {

// A player's money as the panel shows it.
struct AccountMoney {
    double freeFunds;
    double staked;
    double total;  // free funds + staked
};

struct StandingRow {
    int rank;  // players whose totals agree to the cent share a rank
    int player;
    std::string name;
    AccountMoney money;
    int openWagers;     // wagers on unsettled bets
    double openAmount;  // their stakes
    double change;      // total less the setup's starting money
};

struct WagerRow {
    int player;
    std::string name;
    std::string side;  // "for", "against", a pool's "outcome 3", or "reserved" (an invitation)
    double amount;     // the stake; 0 for a reserved slot
    std::string line;  // as the Wagers window lists it
};

struct BetRow {
    int number;
    std::string category;
    std::string state;                // "Open", "Closed"; settled bets: the display's "Settled ..."
    std::string proposition;          // its first line
    std::string kind;                 // "Even odds", "Fixed odds", "Floating odds", "Pool"
    std::vector<std::string> odds;    // the display's odds sentences
    std::vector<std::string> totals;  // the display's totals sentences
    int wagersFor;                    // a pool: its wagers
    double totalFor;                  // a pool: all its stakes
    int wagersAgainst;                // a pool: 0
    double totalAgainst;              // a pool: the stake of one wager
    std::optional<double> poolStake;  // a pool: the stake of one wager; none for other kinds
    bool pool;
    std::string end;  // "HH:00 YYYY/MM/DD", as the display shows dates
    std::string settlement;
    std::string author;
    std::string referee;
    bool secret;
    std::vector<WagerRow> wagers;  // every slot, reserved ones too, as the Wagers window lists
                                   // them; none for a secret bet
};

struct StatementWager {
    int bet;
    std::string category;
    std::string proposition;
    std::string side;
    double amount;
    std::optional<double> covered;  // the part other wagers match today; none for a pool
};

struct StatementResult {
    int bet;
    std::string category;
    std::string proposition;
    std::string result;  // the display's "Settled True", "Settled #3", ...
    double staked;       // his stakes on the bet
    double paidBack;     // what the settlement booked to his free funds
    double net;          // paidBack - staked
};

struct StatementNotice {
    std::string kind;  // "won", "lost", "canceled", "invited", "referee"
    std::string text;  // the amount, or the bet's start or settlement date
};

struct Statement {
    int player;
    std::string name;
    AccountMoney money;
    std::vector<std::string> positions;  // per open bet, the display's position sentences
    std::vector<StatementWager> wagers;
    std::vector<StatementResult> results;
    std::vector<StatementNotice> notices;  // not yet shown by wg_alarm
};

std::vector<StandingRow> standings(const GameFiles& files);
// Open and closed bets, by their dates at now, in the order of the category chains.
std::vector<BetRow> openBets(const GameFiles& files, const bets::DateStamp& now);
// The settled bets still on file, oldest first.
std::vector<BetRow> settledBets(const GameFiles& files);
// The player whose name is name (UTF-8, compared as the login does, ignoring the case of a-z).
std::optional<int> playerNamed(const GameFiles& files, const std::string& name);
Statement statement(const GameFiles& files, int player);

}  // namespace report
