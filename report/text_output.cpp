/*
 * Lays the finished report rows out as plain text with aligned columns. Each report function
 * starts with the shared heading, appends its lines to one string and returns it, with "None."
 * standing in for an empty list of bets, wagers, results or notices. Amounts are formatted as they
 * come and never recomputed. Texts of varying length are padded by padded rather than by a printf
 * width, which would count bytes and push columns out of line after a letter of several bytes.
 */
#include "report/text_output.h"

#include <algorithm>

#include "platform/printf_text.h"

using platform::printfText;

namespace report {

namespace {

// Used for the heading and the rows of the standings alike, so both move together when it changes.
constexpr size_t kNameWidth = 24;

size_t characters(const std::string& text) {
    size_t count = 0;
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are not counted, so é with its two
    // bytes counts as one character.
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// text padded with blanks to width characters (not bytes: names hold letters of two and three
// bytes).
std::string padded(const std::string& text, size_t width) {
    const size_t length = characters(text);
    // A text that is already too long is returned whole, not cut; the columns after it shift to
    // the right.
    return length < width ? text + std::string(width - length, ' ') : text;
}

// The width of a column: its widest text and two blanks.
template <typename Row, typename Field>
size_t columnWidth(const std::vector<Row>& rows, Field field) {
    // Without rows the result is just the two blanks.
    size_t width = 0;
    for (const Row& row : rows) width = std::max(width, characters(field(row)));
    return width + 2;
}

std::string heading(const std::string& title, const Origin& origin) {
    return title + " of " + origin.directory + " at " + origin.made + "\n\n";
}

}  // namespace

std::string standingsText(const std::vector<StandingRow>& rows, const Origin& origin) {
    std::string text = heading("Standings", origin);
    // The titles repeat the widths of the row formats below: 11 characters up to the name, then 12
    // for each amount and 8 for the wagers. A change to one needs the same change in the other.
    text += "Rank    #  " + padded("Name", kNameWidth) +
            "        Free      Staked       Total  Wagers        Open      Change\n";
    for (const StandingRow& row : rows) {
        text += printfText("%4d %4d  ", row.rank, row.player) + padded(row.name, kNameWidth) +
                printfText("%12.2f%12.2f%12.2f%8d%12.2f%+12.2f\n", row.money.freeFunds,
                           row.money.staked, row.money.total, row.openWagers, row.openAmount,
                           row.change);
    }
    return text;
}

std::string betsText(const std::string& title, const std::vector<BetRow>& rows,
                     const Origin& origin) {
    std::string text = heading(title, origin);
    if (rows.empty()) return text + "None.\n";
    for (const BetRow& row : rows) {
        text += printfText("#%d  ", row.number) + row.category + "  " + row.state + "\n";
        text += "    " + row.proposition + "\n";
        text += "    " + row.kind + ":";
        for (const std::string& sentence : row.odds) text += " " + sentence;
        // Three blanks are enough, because each sentence brings one in front of it and the first
        // thus lands on the indent of four.
        text += "\n   ";
        for (const std::string& sentence : row.totals) text += " " + sentence;
        text += "\n    Bets may be placed until " + row.end + "; settled on " + row.settlement +
                " by " + row.referee + ".\n";
        // betRow leaves the wagers of a secret bet empty, so this line stands in their place.
        if (row.secret) text += "    A secret bet: its wagers are not shown.\n";
        for (const WagerRow& wager : row.wagers) text += "    " + wager.line + "\n";
        text += "\n";
    }
    return text;
}

std::string statementText(const Statement& statement, const Origin& origin) {
    std::string text =
        heading(printfText("Statement of #%d ", statement.player) + statement.name, origin);
    text += printfText("Free funds %.2f, staked %.2f, total %.2f.\n", statement.money.freeFunds,
                       statement.money.staked, statement.money.total);

    text += "\nOpen wagers\n";
    if (statement.wagers.empty()) text += "  None.\n";
    // The width is measured over the whole list before the first line is written, so all lines
    // share it.
    const size_t sideWidth =
        columnWidth(statement.wagers, [](const StatementWager& w) { return w.side; });
    for (const StatementWager& wager : statement.wagers) {
        text += printfText("  #%-5d", wager.bet) + padded(wager.side, sideWidth) +
                printfText("%10.2f", wager.amount) +
                (wager.covered ? printfText("  covered %10.2f", *wager.covered)
                               : std::string(20, ' ')) +
                "  " + wager.category + ": " + wager.proposition + "\n";
    }
    for (const std::string& position : statement.positions) text += "  " + position + "\n";

    text += "\nSettled bets\n";
    if (statement.results.empty()) text += "  None.\n";
    const size_t resultWidth =
        columnWidth(statement.results, [](const StatementResult& r) { return r.result; });
    for (const StatementResult& result : statement.results) {
        text += printfText("  #%-5d", result.bet) + padded(result.result, resultWidth) +
                printfText("staked %10.2f  paid back %10.2f  net %+10.2f  ", result.staked,
                           result.paidBack, result.net) +
                result.category + ": " + result.proposition + "\n";
    }

    text += "\nNotices not yet shown\n";
    if (statement.notices.empty()) text += "  None.\n";
    for (const StatementNotice& notice : statement.notices) {
        text += "  " + notice.kind + " " + notice.text + "\n";
    }
    return text;
}

}  // namespace report
