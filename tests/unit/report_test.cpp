// wg_report's reports over game files built in memory: who may see what, CSV that a
// spreadsheet's reader gives back unchanged, and a page that fetches nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "report/csv_output.h"
#include "report/html_page.h"
#include "report/reports.h"
#include "tests/unit/python_reading.h"

namespace {

using report::BetRow;
using report::GameFiles;

PlayerRecord player(const char* cp437Name, float freeFunds, float staked = 0) {
    PlayerRecord record{};
    std::strncpy(record.name, cp437Name, sizeof record.name - 1);
    record.freeFunds = freeFunds;
    record.staked = staked;
    return record;
}

// An even bet numbered n, in category 0, open from 2026/06/01 to 2026/06/10, by player 0.
report::FiledBet evenBet(int16_t n, const char* proposition, uint8_t flags,
                         std::vector<WagerSlot> slots, bool settled = false) {
    BetRecord bet{};
    bet.number = n;
    bet.kind = bkEven;
    bet.oddsFor = bet.oddsAgainst = 1;
    bet.flags = flags;
    bet.state = settled ? bsSettled : bsOpen;
    bet.result = settled ? brTrue : brNone;
    bet.slotCount = static_cast<int16_t>(slots.size());
    for (const WagerSlot& slot : slots) {
        (slot.amount < 0 ? bet.totalAgainst : bet.totalFor) += std::abs(slot.amount);
        bet.againstCount += slot.amount < 0;
    }
    bet.startDate = bets::stampFromText("2026/06/01-09");
    bet.endDate = bets::stampFromText("2026/06/10-18");
    bet.settlementDate = bets::stampFromText("2026/06/11-12");
    std::strcpy(bet.proposition, proposition);
    return {bet, std::move(slots)};
}

GameFiles game() {
    GameFiles files{};
    files.setup.startingMoney = 100;
    files.players = {player("Ann", 100), player("Zed", 90, 10)};
    files.categoryLines = {"Soccer                     0"};
    return files;
}

const bets::DateStamp kNow = bets::stampFromText("2026/06/03-09");

bool listed(const std::vector<BetRow>& rows, int number) {
    for (const BetRow& row : rows) {
        if (row.number == number) return true;
    }
    return false;
}

TEST(Report, PrivateBetsAreLeftOutAndSecretBetsShowTotalsButNoWagers) {
    struct Case {
        const char* name;
        uint8_t flags;
        bool settled;
        bool listed;       // in the open or settled report and on the page
        bool wagersShown;  // Zed's wager in the report and on the page
    };
    const std::vector<Case> cases = {
        {"public, open", 0, false, true, true},
        {"secret, open", boSecret, false, true, false},
        {"private, open", boPrivate, false, false, false},
        {"private and secret, open", boPrivate | boSecret, false, false, false},
        {"public, settled", 0, true, true, true},
        {"secret, settled", boSecret, true, true, false},
        {"private, settled", boPrivate, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFiles files = game();
        (c.settled ? files.settled : files.unsettled)
            .push_back(evenBet(1, "Rain on Sunday", c.flags, {{1, 10}}, c.settled));
        const std::vector<BetRow> rows =
            c.settled ? report::settledBets(files) : report::openBets(files, kNow);
        ASSERT_EQ(listed(rows, 1), c.listed);
        if (c.listed) {
            EXPECT_DOUBLE_EQ(rows[0].totalFor, 10) << "totals are public";
            EXPECT_EQ(rows[0].wagers.size(), c.wagersShown ? 1u : 0u);
        }
        const std::string page =
            report::htmlPage(report::standings(files), report::openBets(files, kNow),
                             report::settledBets(files), {"/data/", "2026/06/03 09:05"});
        EXPECT_EQ(page.find("Rain on Sunday") != std::string::npos, c.listed);
        EXPECT_EQ(page.find("Zed for 10.00") != std::string::npos, c.wagersShown);

        // Zed's own statement shows his wager whatever the bet's privacy.
        const report::Statement zed = report::statement(files, 1);
        EXPECT_EQ(zed.wagers.size(), c.settled ? 0u : 1u);
        EXPECT_EQ(zed.results.size(), c.settled ? 1u : 0u);
    }
}

// What python3's csv module reads back from csv, one field a line, rows ending in "|".
std::string readBack(const std::string& csv) {
    return pythonReads(csv,
                       "import csv, sys\n"
                       "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                       "    print('\\n'.join(row) + '|')");
}

TEST(Report, CsvGivesNamesWithCommasQuotesAndCodePageLettersBack) {
    GameFiles files = game();
    // CP437: 0x81 u with diaeresis, 0x9B cent sign, 0xE1 sharp s.
    files.players = {player("Smith, \"Jr\"", 100), player("M\x81ller \x9B\xE1", 80, 20)};
    files.categoryLines = {"Chess, \"blitz\"             0"};
    files.unsettled.push_back(evenBet(1, "Who wins, \"A\" or B? \nthe rest", 0, {{1, 20}}));

    const std::string standings = readBack(report::standingsCsv(report::standings(files)));
    EXPECT_NE(standings.find("\nSmith, \"Jr\"\n"), std::string::npos) << standings;
    EXPECT_NE(standings.find("\nMüller ¢ß\n"), std::string::npos) << standings;
    const std::string bets = readBack(report::betsCsv(report::openBets(files, kNow)));
    EXPECT_NE(bets.find("\nChess, \"blitz\"\nOpen\nWho wins, \"A\" or B?\n"), std::string::npos)
        << bets;
    // Rows end in a carriage return and a line feed.
    const std::string csv = report::betsCsv(report::openBets(files, kNow));
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
}

TEST(Report, ThePageIsOneDocumentThatFetchesNothing) {
    GameFiles files = game();
    files.players[0] = player("<b>Ann & 'co'</b>", 100);
    files.unsettled.push_back(evenBet(1, "Rain", 0, {{0, 10}}));
    const std::string page = report::htmlPage(report::standings(files),
                                              report::openBets(files, kNow), {}, {"/d/", "now"});
    for (const char* fetching : {"<script", "<link", "src=", "href=", "url(", "@import"}) {
        EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
    }
    EXPECT_EQ(page.find("<b>"), std::string::npos) << "a name is text, not markup";
    EXPECT_NE(page.find("&lt;b&gt;Ann &amp; &#39;co&#39;&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
    EXPECT_NE(page.find("Made at now from /d/"), std::string::npos);
}

}  // namespace
