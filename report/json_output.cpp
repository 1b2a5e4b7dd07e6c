/*
 * Builds each report as a JSON object and hands it to check::jsonLine for printing. document
 * starts every object with the same three keys, and the function for the report then adds its own.
 * The ordered type keeps keys in the order they are added, so moving an assignment changes the
 * output. Amounts go in as numbers, without the rounding to two decimals that the page applies.
 */
#include "report/json_output.h"

#include "integrity/json_text.h"

namespace report {

namespace {

using Json = nlohmann::ordered_json;

// A braced list made up of pairs that each begin with a string becomes an object, here {"report":
// "standings", "directory": "./", ...}.
Json document(const std::string& report, const Origin& origin) {
    return {{"report", report}, {"directory", origin.directory}, {"made", origin.made}};
}

Json wagersOf(const BetRow& row) {
    // An explicit array makes a bet without wagers print as [], where a default value would print
    // as null.
    Json wagers = Json::array();
    for (const WagerRow& w : row.wagers) {
        wagers.push_back(
            {{"player", w.player}, {"name", w.name}, {"side", w.side}, {"amount", w.amount}});
    }
    return wagers;
}

}  // namespace

std::string standingsJson(const std::vector<StandingRow>& rows, const Origin& origin) {
    Json json = document("standings", origin);
    Json players = Json::array();
    for (const StandingRow& r : rows) {
        players.push_back({{"rank", r.rank},
                           {"player", r.player},
                           {"name", r.name},
                           {"freeFunds", r.money.freeFunds},
                           {"staked", r.money.staked},
                           {"total", r.money.total},
                           {"openWagers", r.openWagers},
                           {"openAmount", r.openAmount},
                           {"change", r.change}});
    }
    json["players"] = players;
    return check::jsonLine(json);
}

// report goes into the output as it is given and does not filter rows; the caller must pass the
// rows that belong to it.
std::string betsJson(const std::string& report, const std::vector<BetRow>& rows,
                     const Origin& origin) {
    Json json = document(report, origin);
    Json bets = Json::array();
    for (const BetRow& r : rows) {
        // Both branches of poolStake are wrapped in Json because the conditional needs one type. A
        // bet without a pool stake keeps the key, with null as its value.
        Json bet = {{"bet", r.number},
                    {"category", r.category},
                    {"state", r.state},
                    {"proposition", r.proposition},
                    {"kind", r.kind},
                    {"odds", r.odds},
                    {"totals", r.totals},
                    {"wagersFor", r.wagersFor},
                    {"totalFor", r.totalFor},
                    {"wagersAgainst", r.wagersAgainst},
                    {"totalAgainst", r.totalAgainst},
                    {"poolStake", r.poolStake ? Json(*r.poolStake) : Json(nullptr)},
                    {"end", r.end},
                    {"settlement", r.settlement},
                    {"author", r.author},
                    {"referee", r.referee},
                    {"secret", r.secret}};
        // A secret bet has no wagers key at all, which a script can tell from the empty array of a
        // bet nobody has wagered on. The counts and totals above stay in either way.
        if (!r.secret) bet["wagers"] = wagersOf(r);
        bets.push_back(bet);
    }
    json["bets"] = bets;
    return check::jsonLine(json);
}

// The player's own figures sit at the top level, followed by the lists, each in the order the
// statement holds them.
std::string statementJson(const Statement& s, const Origin& origin) {
    Json json = document("statement", origin);
    json["player"] = s.player;
    json["name"] = s.name;
    json["freeFunds"] = s.money.freeFunds;
    json["staked"] = s.money.staked;
    json["total"] = s.money.total;
    Json wagers = Json::array();
    for (const StatementWager& w : s.wagers) {
        // covered is null when the statement has no such amount, so that a script does not read it
        // as 0.
        wagers.push_back({{"bet", w.bet},
                          {"category", w.category},
                          {"proposition", w.proposition},
                          {"side", w.side},
                          {"amount", w.amount},
                          {"covered", w.covered ? Json(*w.covered) : Json(nullptr)}});
    }
    json["wagers"] = wagers;
    json["positions"] = s.positions;
    Json results = Json::array();
    for (const StatementResult& r : s.results) {
        results.push_back({{"bet", r.bet},
                           {"category", r.category},
                           {"proposition", r.proposition},
                           {"result", r.result},
                           {"staked", r.staked},
                           {"paidBack", r.paidBack},
                           {"net", r.net}});
    }
    json["results"] = results;
    // The array is made even when there are no notices, so the key is present in every statement.
    Json notes = Json::array();
    for (const StatementNotice& n : s.notices)
        notes.push_back({{"kind", n.kind}, {"text", n.text}});
    json["notices"] = notes;
    return check::jsonLine(json);
}

}  // namespace report
