/*
 * Builds the page as one string, from the small pieces outwards: cells make rows, rows make
 * tables, and htmlPage sets the chart and the tables into sections. Text from the game files
 * passes through htmlEscaped once, at the point where it enters the markup, so the helpers that
 * only compose text return it plain. The class names written by the tables must match the
 * selectors in kStyle, which decides what a narrow screen shows.
 */
#include "report/html_page.h"

#include <algorithm>

#include "platform/printf_text.h"

using platform::printfText;

namespace report {

namespace {

// The wide and more classes work as a pair: below 40em the wide cells vanish and the more rows,
// hidden until then, appear with the same values. A column given one without the other would be
// lost or shown twice.
constexpr const char* kStyle = R"(
body{margin:0;font:16px/1.4 system-ui,sans-serif;color:#1d2330;background:#f4f5f8}
main{max-width:62em;margin:0 auto;padding:1em}
h1{font-size:1.6em;margin:.2em 0}
h2{font-size:1.25em;margin:1.4em 0 .5em;border-bottom:2px solid #2b4c8c}
.origin{color:#555;margin:0 0 1em}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%;background:#fff}
th,td{padding:.35em .6em;border-bottom:1px solid #dde1ea;text-align:left;vertical-align:top}
th{background:#2b4c8c;color:#fff;font-weight:600}
td.n,th.n{text-align:right;white-space:nowrap}
td.name{white-space:nowrap}
tr.more{display:none}
tr.more td{color:#444;font-size:.9em;border-bottom:2px solid #c9cfdc}
tr.wagers td{color:#444;font-size:.9em;border-bottom:2px solid #c9cfdc}
.chart{background:#fff;padding:.5em;margin-bottom:1em}
.chart svg{display:block;width:100%;max-width:34em;height:auto}
.none{color:#555;font-style:italic}
@media (max-width:40em){main{padding:.5em}table{font-size:.85em}th,td{padding:.3em .35em}
.wide{display:none}tr.more{display:table-row}td.name{white-space:normal;overflow-wrap:anywhere}}
)";

// A narrow drawing, so that its letters stay readable when a phone shrinks it to its width:
// each name whole on a line of its own (24 letters take about 200 units), its bar below.
constexpr int kChartWidth = 460;
constexpr int kMargin = 4;
// The longest bar ends at 4 + 360, and its amount starts 6 units later at 370, which leaves 90 of
// the 460 units for the figures.
constexpr int kBarRoom = 360;
// Within a row the name's baseline is at 15, the bar runs from 21 to 37 and the amount's baseline
// is at 34, so 7 units part the bar from the next row.
constexpr int kRowHeight = 44;

std::string money(double amount) {
    return printfText("%.2f", amount);
}

// An opening tag of the given classes: "n" right-aligns a number, "wide" leaves a column to the
// line below on a narrow screen.
std::string opening(const std::string& tag, const char* classes) {
    return *classes ? "<" + tag + " class=\"" + classes + "\">" : "<" + tag + ">";
}

// Escapes the text itself, so callers pass it plain; text escaped beforehand would show its
// references as letters.
std::string cell(const std::string& text, const char* classes = "") {
    return opening("td", classes) + htmlEscaped(text) + "</td>";
}

// The names go into the markup as they are, so they must be literals without special characters.
std::string headings(std::initializer_list<std::pair<const char*, const char*>> columns) {
    std::string row = "<tr>";
    for (const auto& [name, classes] : columns) row += opening("th", classes) + name + "</th>";
    return row + "</tr>\n";
}

// Bars are scaled to the largest total, not to the sum. With a largest total of 200, a player with
// 50 has a share of 0.25, a bar 90 units wide and his amount at x = 100.
std::string chart(const std::vector<StandingRow>& rows) {
    // Starting from 0 keeps the scale from going negative when every total is below zero.
    double largest = 0;
    for (const StandingRow& row : rows) largest = std::max(largest, row.money.total);
    // The 8 extra units are 4 above the first row and 4 below the last: three rows make a height
    // of 140.
    const int height = static_cast<int>(rows.size()) * kRowHeight + 8;
    std::string svg = printfText(
        "<div class=\"chart\"><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" "
        "role=\"img\" aria-labelledby=\"chart-title\"><title id=\"chart-title\">Total of each "
        "player</title>\n",
        kChartWidth, height);
    for (size_t i = 0; i < rows.size(); ++i) {
        const StandingRow& row = rows[i];
        const int y = static_cast<int>(i) * kRowHeight + 4;
        // A negative total gets a bar of no width while its amount is still printed, and the test
        // on largest avoids dividing by zero.
        const double share = largest > 0 ? std::max(row.money.total, 0.0) / largest : 0;
        const int width = static_cast<int>(share * kBarRoom + 0.5);
        svg += printfText("<g class=\"bar\"><text x=\"%d\" y=\"%d\" font-size=\"15\">", kMargin,
                          y + 15);
        svg += htmlEscaped(row.name) + "</text>";
        svg += printfText(
            "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#2b4c8c\" rx=\"3\"/>",
            kMargin, y + 21, width, 16);
        svg += printfText("<text x=\"%d\" y=\"%d\" font-size=\"15\">%s</text></g>\n",
                          kMargin + width + 6, y + 34, money(row.money.total).c_str());
    }
    return svg + "</svg></div>\n";
}

// Writes two table rows for each player: the full one, and one for narrow screens that repeats the
// three wide columns as a sentence.
std::string standingsTable(const std::vector<StandingRow>& rows) {
    std::string html = "<div class=\"scroll\"><table id=\"standings-table\">\n";
    html += headings({{"Rank", "n"},
                      {"#", "n wide"},
                      {"Name", ""},
                      {"Free", "n"},
                      {"Staked", "n"},
                      {"Total", "n"},
                      {"Open wagers", "n wide"},
                      {"Change", "n wide"}});
    for (const StandingRow& row : rows) {
        const std::string open = printfText("%d (%.2f)", row.openWagers, row.openAmount);
        // The plus flag gives gains a sign too, as in +12.50, so that a change cannot be taken for
        // a balance.
        const std::string change = printfText("%+.2f", row.change);
        html += "<tr>" + cell(std::to_string(row.rank), "n") +
                cell(std::to_string(row.player), "n wide") + cell(row.name, "name") +
                cell(money(row.money.freeFunds), "n") + cell(money(row.money.staked), "n") +
                cell(money(row.money.total), "n") + cell(open, "n wide") + cell(change, "n wide") +
                "</tr>\n";
        // What a narrow screen leaves out of the row above.
        html += "<tr class=\"more\"><td></td><td colspan=\"4\">" +
                htmlEscaped(printfText("#%d, open wagers %s, change %s", row.player, open.c_str(),
                                       change.c_str())) +
                "</td></tr>\n";
    }
    return html + "</table></div>\n";
}

// Returns plain text, which betsTable escapes. The secret test comes first, so a secret bet
// without wagers does not reveal that it has none through this line.
std::string wagersLine(const BetRow& row) {
    if (row.secret) return "A secret bet: its wagers are not shown.";
    if (row.wagers.empty()) return "No wagers yet.";
    std::string line = "Wagers: ";
    for (size_t i = 0; i < row.wagers.size(); ++i) {
        const WagerRow& w = row.wagers[i];
        line += (i ? "; " : "") + w.name + " " + w.side + " " + money(w.amount);
    }
    return line;
}

// settled changes two headings and chooses between settlement and end for the eighth column; the
// rest is the same for both lists. id is written into the attribute unescaped, so it must be a
// plain literal.
std::string betsTable(const std::string& id, const std::vector<BetRow>& rows, bool settled) {
    if (rows.empty()) return "<p class=\"none\">None.</p>\n";
    std::string html = "<div class=\"scroll\"><table id=\"" + id + "\">\n";
    html += headings({{"#", "n"},
                      {"Category", ""},
                      {"Proposition", ""},
                      {settled ? "Result" : "State", ""},
                      {"Kind", ""},
                      {"For", "n"},
                      {"Against", "n"},
                      {settled ? "Settled" : "Ends", ""},
                      {"Referee", ""}});
    for (const BetRow& row : rows) {
        // A pool shows its stake here, as in "stake 5.00", where other bets show the amount
        // against and the number of wagers, as in "12.00 (3)".
        const std::string against =
            row.pool ? printfText("stake %.2f", row.totalAgainst)
                     : printfText("%.2f (%d)", row.totalAgainst, row.wagersAgainst);
        html += "<tr>" + cell(std::to_string(row.number), "n") + cell(row.category) +
                cell(row.proposition) + cell(row.state) + cell(row.kind) +
                cell(printfText("%.2f (%d)", row.totalFor, row.wagersFor), "n") +
                cell(against, "n") + cell(settled ? row.settlement : row.end) + cell(row.referee) +
                "</tr>\n";
        // The odds in the display's words, then the wagers.
        std::string odds;
        for (const std::string& sentence : row.odds) odds += sentence + " ";
        // The empty cell and the span of 8 cover the nine columns. The two texts are escaped
        // separately so that the line break between them remains markup.
        html += "<tr class=\"wagers\"><td></td><td colspan=\"8\">" + htmlEscaped(odds) + "<br>" +
                htmlEscaped(wagersLine(row)) + "</td></tr>\n";
    }
    return html + "</table></div>\n";
}

}  // namespace

// One pass over the input means that the ampersands it adds are not escaped again: "a<b" becomes
// "a&lt;b". Working byte by byte leaves UTF-8 intact, since the bytes of its longer sequences are
// never ASCII. Both kinds of quote are replaced, so the result also fits inside a quoted
// attribute.
std::string htmlEscaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The same standings feed the chart and the table, so their order agrees. An empty list of bets
// keeps its section, with "None." in place of the table.
std::string htmlPage(const std::vector<StandingRow>& standings, const std::vector<BetRow>& open,
                     const std::vector<BetRow>& settled, const Origin& origin) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Wagora standings</title>\n<style>";
    html += kStyle;
    html += "</style>\n</head>\n<body>\n<main>\n<h1>Wagora</h1>\n";
    html += "<p class=\"origin\">Made at " + htmlEscaped(origin.made) + " from " +
            htmlEscaped(origin.directory) + "</p>\n";
    html += "<section>\n<h2>Standings</h2>\n" + chart(standings) + standingsTable(standings) +
            "</section>\n";
    html +=
        "<section>\n<h2>Open bets</h2>\n" + betsTable("open-table", open, false) + "</section>\n";
    html += "<section>\n<h2>Results</h2>\n" + betsTable("results-table", settled, true) +
            "</section>\n";
    return html + "</main>\n</body>\n</html>\n";
}

}  // namespace report
