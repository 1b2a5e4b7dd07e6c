// wg_report over files that wagora's own operations wrote (wagers booked and a bet settled
// through the bet browser), against what wagora shows for the same files: the panel's money,
// the bets a player may see, Display a Bet's sentences and positions, and the Wagers window.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/commands.h"
#include "integrity/checker.h"
#include "platform/printf_text.h"
#include "report/game_files.h"
#include "report/reports.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/ui/bet_files.h"

namespace {

enum : int16_t { ann = 0, bob = 1, cy = 2, dee = 3 };
const char* const kNames[] = {"Ann", "Bob", "Cy", "Dee"};
const char* const kPasswords[] = {"ann", "bob", "cy", "dee"};

// Open from the 1st to the 10th; the fixture's clock says 2026/06/03-09.
BetRecord bet(int16_t category, int16_t kind, int16_t author, uint8_t flags = 0) {
    BetRecord b{};
    b.kind = kind;
    b.category = category;
    b.author = author;
    b.referee = cy;
    b.flags = flags;
    b.oddsFor = b.oddsAgainst = 1;
    b.state = bsOpen;
    b.startDate = bets::stampFromText("2026/06/01-09");
    b.endDate = bets::stampFromText("2026/06/10-18");
    b.settlementDate = bets::stampFromText("2026/06/11-12");
    std::strcpy(b.proposition, "Rain on the match day \nor at least clouds");
    return b;
}

using Keys = std::function<void(MemoryBackend&)>;
Keys typed(const std::string& keys) {
    return [keys](MemoryBackend& s) { s.type(keys); };
}
Keys outcome(int k) {
    return [k](MemoryBackend& s) {
        for (int i = 0; i < k; ++i) s.key(kbDown);
        s.type("\n");
    };
}

class ReportAgrees : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::vector<PlayerRecord> players;
        for (int id : {ann, bob, cy, dee}) {
            players.push_back(playerRecord(kNames[id], kPasswords[id], id == dee ? 0 : 0x1F, 100));
        }
        writeDataFile("wg_names.dat", namesFile(players));
        writeDataFile("wg_cats.dat", categoryFile({"Soccer", "Tennis"}));
        BetRecord fixed = bet(0, bkFixed, bob);
        fixed.oddsFor = 2;
        BetRecord pool = bet(1, bkPool, bob, boSecret);
        pool.oddsFor = 4;
        pool.totalAgainst = 2;  // the stake
        writeDataFile("wg_bets.dat", betFile({{bet(0, bkEven, bob), {}},
                                              {fixed, {}},
                                              {pool, {}},
                                              {bet(1, bkEven, cy, boPrivate), {}}},
                                             2));
    }

    MemoryBackend& logInAs(int16_t id) { return logIn(kNames[id], kPasswords[id]); }

    // Player id scans every category with command and does at each bet what keys say.
    void play(int16_t id, uint16_t command, const std::vector<Keys>& atEachBet) {
        logInAs(id).command(command).type("\n");
        for (const Keys& keys : atEachBet) keys(screen);
        screen.check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "No more bets in this category.")) << dump(s);
        });
        screen.type("\n");
        ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    }

    // Wagers, then a settlement, in the bet browser: #1 even, #2 fixed 2 to 1, #3 a secret pool
    // of 4 outcomes at $2, #4 private. Ann wagers on #2 again after the settlement.
    void playTheGame() {
        play(dee, cmScanAll, {typed("\t10\n"), typed("\t10\n"), outcome(3)});
        play(bob, cmScanAll, {typed("20\n"), typed("15\n"), outcome(2)});
        play(ann, cmScanAll, {typed("5\n"), typed("10\n"), typed("\n"), typed("\t7\n")});
        play(cy, cmScanReferee,
             {[](MemoryBackend& s) { s.alt('t').type("\n"); }, typed("\n"), typed("\n"),
              typed("\n")});
        play(ann, cmScanAll, {typed("4\n"), typed("\n"), typed("\n")});
    }

    report::GameFiles files() {
        check::ReadError error;
        check::Snapshot snapshot;
        const std::optional<check::Report> checked =
            check::checkDirectory(dir.path() + "/", error, &snapshot);
        EXPECT_TRUE(checked && checked->sound()) << error.message;
        return report::decodeGameFiles(snapshot);
    }

    // Scans as player id with command and runs check at each bet shown; the numbers shown.
    std::vector<int> scanAs(int16_t id, uint16_t command, size_t bets,
                            const std::function<void(const MemoryBackend&, int)>& check) {
        std::vector<int> shown;
        logInAs(id).command(command).type("\n");
        for (size_t i = 0; i < bets; ++i) {
            screen.check([&shown, check](const MemoryBackend& s) {
                const std::string heading = s.row(3);
                const size_t hash = heading.find('#');
                ASSERT_NE(hash, std::string::npos) << dump(s);
                shown.push_back(std::stoi(heading.substr(hash + 1)));
                check(s, shown.back());
            });
            screen.type("\n");
        }
        screen.check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "No more bets in this category.")) << dump(s);
        });
        screen.type("\n");
        EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
        return shown;
    }
};

const report::BetRow& rowOf(const std::vector<report::BetRow>& rows, int number) {
    for (const report::BetRow& row : rows) {
        if (row.number == number) return row;
    }
    ADD_FAILURE() << "bet #" << number << " is not in the report";
    return rows.front();
}

// Every sentence of the report's row stands on the screen of Display a Bet.
void expectSentencesShown(const MemoryBackend& s, const report::BetRow& row) {
    for (const auto* sentences : {&row.odds, &row.totals}) {
        for (const std::string& sentence : *sentences) {
            EXPECT_TRUE(shows(s, sentence)) << sentence << "\n" << dump(s);
        }
    }
}

TEST_F(ReportAgrees, StandingsAreThePanelsMoneyRanked) {
    playTheGame();
    const std::vector<report::StandingRow> rows = report::standings(files());
    std::vector<std::string> ranking;
    for (const report::StandingRow& row : rows) {
        ranking.push_back(platform::printfText("%d %s %.2f %+.2f", row.rank, row.name.c_str(),
                                               row.money.total, row.change));
        logInAs(static_cast<int16_t>(row.player)).check([&row](const MemoryBackend& s) {
            for (auto [label, amount] : {std::pair{"Amount Available : ", row.money.freeFunds},
                                         std::pair{"Amount Staked    : ", row.money.staked},
                                         std::pair{"       Total     : ", row.money.total}}) {
                const std::string text = label + platform::printfText("$%8.2f", amount);
                EXPECT_TRUE(shows(s, text)) << row.name << ": " << text << "\n" << dump(s);
            }
        });
        EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    }
    // Bob won Dee's $10 on #1; Ann's $5 came after and was covered by nothing.
    EXPECT_EQ(ranking, (std::vector<std::string>{"1 Bob 110.00 +10.00", "2 Ann 100.00 +0.00",
                                                 "2 Cy 100.00 +0.00", "4 Dee 90.00 -10.00"}));
    EXPECT_EQ(rows[0].openWagers, 2);
    EXPECT_DOUBLE_EQ(rows[0].openAmount, 17);
}

TEST_F(ReportAgrees, OpenAndSettledBetsAreThoseAPlayerSeesInTheDisplaysWords) {
    playTheGame();
    const report::GameFiles game = files();
    const std::vector<report::BetRow> open = report::openBets(game, bets::nowStamp());
    const std::vector<report::BetRow> settled = report::settledBets(game);

    // Dee holds no slot in the private bet: she sees what the public sees.
    std::vector<int> reported;
    for (const report::BetRow& row : open) reported.push_back(row.number);
    EXPECT_EQ(reported, (std::vector<int>{2, 3}));
    const std::vector<int> shown =
        scanAs(dee, cmScanAll, open.size(), [&open](const MemoryBackend& s, int number) {
            expectSentencesShown(s, rowOf(open, number));
        });
    EXPECT_EQ(shown, reported);

    // The Wagers window lists what the report lists; the secret pool lists nothing.
    const report::BetRow& fixed = rowOf(open, 2);
    ASSERT_EQ(fixed.wagers.size(), 4u);
    logInAs(dee).command(cmScanAll).type("\n").alt('w').check([&fixed](const MemoryBackend& s) {
        for (const report::WagerRow& wager : fixed.wagers) {
            EXPECT_TRUE(shows(s, wager.line)) << wager.line << "\n" << dump(s);
        }
    });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_TRUE(rowOf(open, 3).secret);
    EXPECT_TRUE(rowOf(open, 3).wagers.empty());

    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].state, "Settled True");
    EXPECT_EQ(scanAs(dee, cmScanSettled, 1,
                     [&settled](const MemoryBackend& s, int) {
                         EXPECT_TRUE(shows(s, settled[0].state)) << dump(s);
                         expectSentencesShown(s, settled[0]);
                     }),
              std::vector<int>{1});
}

TEST_F(ReportAgrees, AStatementHasThePositionsTheDisplayShowsAndTheSettlementsMoney) {
    playTheGame();
    const report::GameFiles game = files();
    const report::Statement annS = report::statement(game, ann);
    // Ann's $10 for on #2 came after Bob's $15: $5 of it is covered, and nothing of her $4.
    ASSERT_EQ(annS.wagers.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(annS.wagers[i].bet, 2);
        ASSERT_TRUE(annS.wagers[i].covered);
    }
    EXPECT_DOUBLE_EQ(*annS.wagers[0].covered, 5);
    EXPECT_DOUBLE_EQ(*annS.wagers[1].covered, 0);
    EXPECT_EQ(annS.wagers[2].side, "against") << "the private bet is Ann's own";
    ASSERT_EQ(annS.positions.size(), 2u);
    EXPECT_EQ(annS.positions[0],
              "#2: You have bet $14.00 for with $9.00 uncovered. You have bet $0.00 against.");
    scanAs(ann, cmScanAll, 3, [&annS](const MemoryBackend& s, int number) {
        for (const std::string& position : annS.positions) {
            if (position.rfind(platform::printfText("#%d: ", number), 0) != 0) continue;
            const std::string sentences = position.substr(position.find(' ') + 1);
            const size_t split = sentences.find(". ") + 1;
            EXPECT_TRUE(shows(s, sentences.substr(0, split))) << position << "\n" << dump(s);
            EXPECT_TRUE(shows(s, sentences.substr(split + 1))) << position << "\n" << dump(s);
        }
    });

    // Bob won $10 on #1, as his notice says; Ann got her $5 back.
    const report::Statement bobS = report::statement(game, bob);
    ASSERT_EQ(bobS.results.size(), 1u);
    EXPECT_EQ(bobS.results[0].result, "Settled True");
    EXPECT_DOUBLE_EQ(bobS.results[0].staked, 20);
    EXPECT_DOUBLE_EQ(bobS.results[0].paidBack, 30);
    EXPECT_DOUBLE_EQ(bobS.results[0].net, 10);
    ASSERT_EQ(bobS.notices.size(), 1u);
    EXPECT_EQ(bobS.notices[0].kind + " " + bobS.notices[0].text, "won 10.00");
    ASSERT_EQ(annS.results.size(), 1u);
    EXPECT_DOUBLE_EQ(annS.results[0].net, 0);
    EXPECT_DOUBLE_EQ(report::statement(game, dee).results.at(0).net, -10);
}

}  // namespace
