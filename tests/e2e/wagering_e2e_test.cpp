// Wagering and settlement in a real terminal, with two stations on one data directory: Ann and
// Bob wager for and against on an even, a fixed and a floating-odds bet and on a pool; Bob, the
// referee, settles them True, False, Cancel and on a pool outcome through Bets / Referee; the
// panels show the money moved, Bets / Settled shows the settled bets, wg_alarm tells each player
// his notices and wg_check finds the directory sound.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bets/bet_record.h"
#include "tests/e2e/wagora_station.h"
#include "tests/ui/bet_files.h"
#include "tests/unit/names_file_bytes.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/wg_alarm_process.h"

namespace {

enum : int16_t { ann = 0, bob = 1 };

// A public bet of Ann's in Soccer, refereed by Bob, open since 2000 and for long after now.
StoredBet openBet(int16_t kind, int16_t oddsFor, int16_t oddsAgainst, const char* proposition) {
    BetRecord b{};
    b.kind = kind;
    b.author = ann;
    b.referee = bob;
    b.oddsFor = oddsFor;
    b.oddsAgainst = oddsAgainst;
    b.state = bsOpen;
    b.startDate = bets::stampFromText("2000/01/01-00");
    b.endDate = b.settlementDate = bets::stampFromText("2099/12/31-18");
    std::strcpy(b.proposition, proposition);
    return {b, {}};
}

class WageringE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(buildProgram("wagora"))) << buildProgram("wagora");
        std::ofstream(data.file("wg_names.dat"), std::ios::binary)
            << namesFile({playerRecord("Ann", "pw", 0x1F), playerRecord("Bob", "pw", pvReferee)});
        std::ofstream(data.file("wg_cats.dat"), std::ios::binary) << categoryFile({"Soccer"});
        StoredBet pool = openBet(bkPool, 5, 1, "Goals in the final");
        pool.bet.totalAgainst = 2;  // the stake of one wager
        std::ofstream(data.file("wg_bets.dat"), std::ios::binary)
            << betFile({openBet(bkEven, 1, 1, "Spain wins the cup"),
                        openBet(bkFixed, 2, 1, "Two goals or more"),
                        openBet(bkFloating, 1, 1, "A red card"), pool},
                       1);
    }

    // Starts a Bets scan with the keys of its command, over all categories.
    static void scanAll(WagoraStation& station, std::initializer_list<std::string> command) {
        station.press(command);
        station.expect("Select Category");
        station.press({"Enter"});
    }
    static void expectEnd(WagoraStation& station) {
        station.expect("No more bets in this category.");
        station.press({"Enter"});
        station.expectGone("No more bets in this category.");
    }
    static void expectMoney(WagoraStation& station, const char* available, const char* staked) {
        station.expect(std::string("Amount Available : $") + available);
        station.expect(std::string("Amount Staked    : $") + staked);
    }

    ScratchDir data;
};

TEST_F(WageringE2E, TwoStationsWagerOnEveryKindAndTheRefereeSettlesThem) {
    WagoraStation annStation(data.path());
    WagoraStation bobStation(data.path());
    annStation.logIn("Ann", "pw");
    bobStation.logIn("Bob", "pw");

    // Ann: $10 for the even bet (after a refused negative amount), $10 against the fixed odds
    // of 2 to 1, $10 for the floating odds, outcome 3 of the pool.
    scanAll(annStation, {"F4"});
    annStation.expect("Public bet Soccer #1 by Ann");
    annStation.enter("-5");
    annStation.expect("Amounts cannot be negative.");
    annStation.press({"Enter"});
    annStation.expectGone("Amounts cannot be negative.");
    annStation.press({"BSpace", "BSpace"});
    annStation.enter("10");
    annStation.expect("Public bet Soccer #2 by Ann");
    annStation.press({"Tab"});
    annStation.enter("10");
    annStation.expect("Public bet Soccer #3 by Ann");
    annStation.enter("10");
    annStation.expect("Public pool Soccer #4 by Ann");
    annStation.press({"Down", "Down", "Down", "Enter"});
    expectEnd(annStation);
    expectMoney(annStation, "   68.00", "   32.00");

    // Bob, at the other station, sees Ann's wagers: $4 against the even bet, $15 for the fixed
    // odds, $15 against the floating odds; Ann holds outcome 3, so he takes 5.
    scanAll(bobStation, {"F4"});
    bobStation.expect("Public bet Soccer #1 by Ann");
    bobStation.expect("Coverage now exists for a bet of $10.00 against.");
    bobStation.press({"Tab"});
    bobStation.enter("4");
    bobStation.expect("Public bet Soccer #2 by Ann");
    bobStation.expect("Coverage now exists for a bet of $20.00 for.");
    bobStation.enter("15");
    bobStation.expect("Public bet Soccer #3 by Ann");
    bobStation.press({"Tab"});
    bobStation.enter("15");
    bobStation.expect("Public pool Soccer #4 by Ann");
    bobStation.press({"Down", "Down", "Down", "Enter"});
    bobStation.expect("Sorry, that slot is taken.");
    bobStation.press({"Enter"});
    bobStation.expectGone("Sorry, that slot is taken.");
    bobStation.press({"Down", "Down", "Enter"});
    expectEnd(bobStation);
    expectMoney(bobStation, "   64.00", "   36.00");

    // Bob referees: the even bet True, the fixed odds False, the floating odds Cancel, the
    // pool on outcome 3. His own wagers are booked at once on his panel.
    scanAll(bobStation, {"F5"});
    bobStation.expect("Public bet Soccer #1 by Ann");
    bobStation.expect("Skip");
    bobStation.press({"Down", "Enter"});
    bobStation.expect("Public bet Soccer #2 by Ann");
    bobStation.press({"Down", "Down", "Enter"});
    bobStation.expect("Public bet Soccer #3 by Ann");
    bobStation.press({"Down", "Down", "Down", "Enter"});
    bobStation.expect("Public pool Soccer #4 by Ann");
    bobStation.press({"Down", "Down", "Down", "Tab", "Down", "Enter"});
    expectEnd(bobStation);
    expectMoney(bobStation, "   79.00", "    0.00");
    bobStation.expect("# Outcomes   :0");

    // Ann's station learns of the settlement at her next login.
    annStation.press({"M-s", "l"});
    annStation.expect("WAGORA Log In");
    annStation.logIn("Ann", "pw");
    expectMoney(annStation, "  121.00", "    0.00");

    // Bets / Settled, in the order of settlement, with the wagers of the fixed-odds bet.
    scanAll(annStation, {"M-b", "s"});
    annStation.expect("Settled True");
    annStation.press({"Enter"});
    annStation.expect("Settled False");
    annStation.press({"M-w"});
    annStation.expect("  1 Ann                     $            10.00");
    annStation.expect("  2 Bob                     $   15.00");
    annStation.press({"Enter"});
    annStation.expectGone("#  Name");
    annStation.press({"Enter"});
    annStation.expect("Settled Canceled");
    annStation.press({"Enter"});
    annStation.expect("Settled #3");
    annStation.press({"Enter"});
    expectEnd(annStation);

    annStation.quit();
    bobStation.quit();

    // Even, True: Ann's $10 for wins Bob's whole $4. Fixed 2 to 1, False: Ann's $10 against
    // wins the $15 for. Floating, cancelled: both stakes come back. Pool: Ann's share of $4.
    EXPECT_EQ(runWgAlarm({"-s", "0"}, data.path()).out,
              "\nYou have won $          4.00!\n"
              "\nYou have won $         15.00!\n"
              "\nYour $         10.00 bet was canceled...\n"
              "\nYou have won $          2.00!\n");
    // Bob's losing pool wager sends no notice.
    EXPECT_EQ(runWgAlarm({"-s", "1"}, data.path()).out,
              "\nYou have lost $          4.00...\n"
              "\nYou have lost $         15.00...\n"
              "\nYour $         15.00 bet was canceled...\n");

    const ProcessRun check = runProcess({buildProgram("wg_check"), data.path()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("total 200.00"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("settled 4"), std::string::npos) << check.out;
}

}  // namespace
