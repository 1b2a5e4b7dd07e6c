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
#include "report/text_output.h"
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

// A reserved slot (an invitation) is listed as the Wagers window lists it, counted apart as the
// display counts it, and is no wager in the player's statement or standing.
TEST(Report, AReservedSlotIsListedButIsNoWager) {
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled" : "open");
        GameFiles files = game();
        (settled ? files.settled : files.unsettled)
            .push_back(evenBet(1, "Rain", 0, {{1, 10}, {0, 0}}, settled));
        const std::vector<BetRow> rows =
            settled ? report::settledBets(files) : report::openBets(files, kNow);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].wagers.size(), 2u);
        EXPECT_EQ(rows[0].wagers[1].side, "reserved");
        EXPECT_EQ(rows[0].wagers[1].line, "  2 Ann                     $    0.00");
        EXPECT_EQ(rows[0].wagersFor, 1);
        EXPECT_EQ(rows[0].totals.back(),
                  "and bets against (0) totaling $0.00.  Reserved slots = 1.");

        const report::Statement ann = report::statement(files, 0);
        EXPECT_TRUE(ann.wagers.empty());
        EXPECT_TRUE(ann.positions.empty());
        EXPECT_TRUE(ann.results.empty());
        EXPECT_EQ(report::standings(files)[0].openWagers, 0);
    }
}

// A pool settled on " NO BET": the screen tallies no slot, so its reserved slot is counted
// among the bets, and no wager is listed.
TEST(Report, APoolOnNoBetIsToldAsTheScreenTellsIt) {
    GameFiles files = game();
    report::FiledBet pool = evenBet(1, "Goals", 0, {{1, 3}, {0, 0}, {1, 5}}, true);
    pool.bet.kind = bkPool;
    pool.bet.oddsFor = 12;
    pool.bet.oddsAgainst = 0;  // " NO BET"
    pool.bet.totalFor = 4.52f;
    pool.bet.totalAgainst = 2.26f;
    pool.bet.againstCount = 0;
    files.settled.push_back(pool);
    const std::vector<BetRow> rows = report::settledBets(files);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].totals, std::vector<std::string>{"3 bets totaling $4.52 have been placed."});
    EXPECT_TRUE(rows[0].wagers.empty());
    ASSERT_TRUE(rows[0].poolStake);
    EXPECT_DOUBLE_EQ(*rows[0].poolStake, 2.26);
    const std::string csv = readBack(report::betsCsv(rows));
    EXPECT_NE(csv.find("\npool_stake|\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n2.26|\n"), std::string::npos) << csv;
}

// The statement's columns are as wide as their widest entry.
TEST(Report, StatementColumnsFitTheirWords) {
    GameFiles files = game();
    files.settled.push_back(evenBet(1, "Rain", 0, {{1, 10}}, true));
    files.settled.back().bet.result = brCanceled;
    const std::string text = report::statementText(report::statement(files, 1), {"/d/", "now"});
    EXPECT_NE(text.find("  #1    Settled Canceled  staked      10.00"), std::string::npos) << text;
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
    // A name, category or proposition a spreadsheet would take for a formula stays text;
    // amounts below zero stay numbers.
    files.players[0] = player("=HYPERLINK(\"http://x\")", 100);
    files.players[1] = player("-Minus", -5, 20);
    files.categoryLines = {"@home                      0"};
    files.unsettled[0].bet.proposition[0] = '+';
    files.settled.push_back(evenBet(2, "=SUM(A1)", 0, {{1, 20}}, true));
    const std::string formulas = readBack(report::standingsCsv(report::standings(files)) +
                                          report::betsCsv(report::openBets(files, kNow)) +
                                          report::statementCsv(report::statement(files, 1)));
    for (const char* text : {"\n'=HYPERLINK(\"http://x\")\n", "\n'-Minus\n-5.00\n",
                             "\n'@home\nOpen\n'+ho wins", "\n'=SUM(A1)\n"}) {
        EXPECT_NE(formulas.find(text), std::string::npos) << text << "\n" << formulas;
    }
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
