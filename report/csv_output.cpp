/*
 * Turns standings, bets and a statement into CSV text, each with a header row first. Names,
 * categories, propositions and referees pass through text(), then row() quotes each field with
 * csvField, joins them with commas and ends the line with CR LF. Values must stay in the order of
 * their header, since nothing matches them by name.
 */
#include "report/csv_output.h"

#include <initializer_list>

#include "platform/printf_text.h"

namespace report {

namespace {

std::string amount(double value) {
    return platform::printfText("%.2f", value);
}

std::string row(std::initializer_list<std::string> fields) {
    std::string line;
    // The comma depends on the line having text already, so the first field must not be empty; the
    // callers start with a number, a section word or a column name.
    for (const std::string& field : fields) line += (line.empty() ? "" : ",") + csvField(field);
    return line + "\r\n";
}

std::string joined(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& sentence : sentences) text += (text.empty() ? "" : " ") + sentence;
    return text;
}

// Text a spreadsheet could take for a formula (=, +, -, @, a tab or a carriage return first)
// is kept as text by a leading apostrophe.
std::string text(const std::string& field) {
    // Only the first character counts: =A1 gets the apostrophe, A=1 does not. Amounts do not pass
    // through here, so a change of -5.00 stays a plain number.
    if (field.empty() || std::string("=+-@\t\r").find(field[0]) == std::string::npos) return field;
    return "'" + field;
}

}  // namespace

std::string csvField(const std::string& field) {
    // Quotes are added only where a comma, quote or line break needs them, and inner quotes are
    // doubled: 5" disk becomes "5"" disk".
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? "\"\"" : std::string(1, c);
    return quoted + "\"";
}

std::string standingsCsv(const std::vector<StandingRow>& rows) {
    std::string csv = row({"rank", "player", "name", "free_funds", "staked", "total", "open_wagers",
                           "open_amount", "change"});
    for (const StandingRow& r : rows) {
        csv += row({std::to_string(r.rank), std::to_string(r.player), text(r.name),
                    amount(r.money.freeFunds), amount(r.money.staked), amount(r.money.total),
                    std::to_string(r.openWagers), amount(r.openAmount), amount(r.change)});
    }
    return csv;
}

std::string betsCsv(const std::vector<BetRow>& rows) {
    std::string csv = row({"bet", "category", "state", "proposition", "kind", "odds", "wagers_for",
                           "total_for", "wagers_against", "total_against", "end", "settlement",
                           "referee", "secret", "pool_stake"});
    for (const BetRow& r : rows) {
        // A bet without a pool stake leaves the last field empty, which keeps it distinct from a
        // stake of 0.00.
        csv += row({std::to_string(r.number), text(r.category), r.state, text(r.proposition),
                    r.kind, joined(r.odds), std::to_string(r.wagersFor), amount(r.totalFor),
                    std::to_string(r.wagersAgainst), amount(r.totalAgainst), r.end, r.settlement,
                    text(r.referee), r.secret ? "yes" : "no",
                    r.poolStake ? amount(*r.poolStake) : ""});
    }
    return csv;
}

// The three sections share one table of eleven columns, told apart by the first. Each row passes
// empty strings for the columns it does not use; leaving one out would shift the values after it.
std::string statementCsv(const Statement& s) {
    std::string csv = row({"section", "bet", "category", "proposition", "side", "amount", "covered",
                           "result", "paid_back", "net", "notice"});
    for (const StatementWager& w : s.wagers) {
        csv += row({"wager", std::to_string(w.bet), text(w.category), text(w.proposition), w.side,
                    amount(w.amount), w.covered ? amount(*w.covered) : "", "", "", "", ""});
    }
    for (const StatementResult& r : s.results) {
        csv += row({"result", std::to_string(r.bet), text(r.category), text(r.proposition), "",
                    amount(r.staked), "", r.result, amount(r.paidBack), amount(r.net), ""});
    }
    for (const StatementNotice& n : s.notices) {
        csv += row({"notice", "", "", "", "", "", "", "", "", "", n.kind + " " + n.text});
    }
    return csv;
}

}  // namespace report
