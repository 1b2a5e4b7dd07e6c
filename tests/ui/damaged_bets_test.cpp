// wagora on damaged bets: the scans, the bet display and the Wagers window show what they can,
// say "The bet file is damaged." where a walk finds damage, and neither crash, hang nor abort.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "common/commands.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/ui/bet_files.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// An open bet of category c by Bob, refereed by Cy, with a wager for and one against.
StoredBet openBet(int16_t c, int16_t kind = bkEven) {
    StoredBet stored{};
    BetRecord& b = stored.bet;
    b.kind = kind;
    b.category = c;
    b.author = 1;
    b.referee = 2;
    b.oddsFor = kind == bkPool ? 4 : 1;
    b.oddsAgainst = 1;
    b.state = bsOpen;
    b.totalFor = kind == bkPool ? 4.0f : 10.0f;
    b.totalAgainst = kind == bkPool ? 2.0f : 5.0f;
    b.startDate = bets::stampFromText("2026/06/01-09");
    b.endDate = bets::stampFromText("2026/06/10-18");
    b.settlementDate = bets::stampFromText("2026/06/11-12");
    std::strcpy(b.proposition, "It rains.");
    stored.slots = kind == bkPool ? std::vector<WagerSlot>{{1, 2.0f}, {2, 3.0f}}
                                  : std::vector<WagerSlot>{{1, 10.0f}, {2, -5.0f}};
    return stored;
}

// Changes the i16 at byte offset of record n of a bet file.
void putI16At(std::string& file, int n, size_t offset, int value) {
    const size_t at = n * kBetRecordSize + offset;
    file[at] = static_cast<char>(value & 0xFF);
    file[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

struct Damage {
    const char* name;
    std::function<void(std::vector<StoredBet>&)> bets;  // before the file is made
    std::function<void(std::string&)> file;             // on the file's bytes
};

class DamagedBets : public AppTest {
protected:
    // Player 0 scans every category, opening the Wagers window and pressing Next at each bet,
    // then the settled bets and the bets to referee; whatever the screen shows, Enter ends it.
    int browseEverything() {
        logIn("Ann", "a");
        for (uint16_t scan : {cmScanAll, cmScanSettled, cmScanReferee}) {
            screen.command(scan).type("\n");
            for (int i = 0; i < 8; ++i) screen.alt('w').type("\n").type("\n");
            screen.key(kbEsc).key(kbEsc);
        }
        screen.alt('x');
        return runApp();
    }
};

TEST_F(DamagedBets, ScansShowDamagedBetsWithoutCrashingOrHanging) {
    const std::vector<Damage> damages = {
        {"unterminated proposition and dates",
         [](std::vector<StoredBet>& b) {
             std::memset(b[0].bet.proposition, 'x', sizeof b[0].bet.proposition);
             std::memset(b[0].bet.reserved, 'y', sizeof b[0].bet.reserved);
             std::memset(&b[0].bet.startDate, '9', sizeof b[0].bet.startDate);
             std::memset(&b[0].bet.endDate, 0xFF, sizeof b[0].bet.endDate);
         },
         {}},
        {"unknown players",
         [](std::vector<StoredBet>& b) {
             b[0].bet.author = 300;
             b[0].bet.referee = -2;
             b[1].slots[0].player = 255;
             b[1].slots[1].player = 200;
         },
         {}},
        {"numbers that are not numbers",
         [](std::vector<StoredBet>& b) {
             b[0].bet.totalFor = kNaN;
             b[0].bet.totalAgainst = kInfinity;
             b[0].slots[0].amount = -kInfinity;
             b[1].slots[1].amount = kNaN;
         },
         {}},
        {"pools of no, one and a thousand outcomes",
         [](std::vector<StoredBet>& b) {
             b[2].bet.oddsFor = 0;
             b[3].bet.oddsFor = 1;
             b[3].slots[0].amount = 700;
             b[4].bet.oddsFor = 1000;
             b[4].bet.oddsAgainst = -5;
             b[4].slots[1].amount = -3;
         },
         {}},
        {"odds of 0 to 0, unknown kinds and states",
         [](std::vector<StoredBet>& b) {
             b[0].bet.kind = bkFixed;
             b[0].bet.oddsFor = b[0].bet.oddsAgainst = 0;
             b[1].bet.kind = 9;
             b[1].bet.state = 0xF7;
             b[1].bet.result = -3;
         },
         {}},
        {"a bet of category 64 and one of -1",
         {},
         [](std::string& f) {
             putI16At(f, 1, offsetof(BetRecord, category), 64);
             putI16At(f, 2, offsetof(BetRecord, category), -1);
         }},
        {"a chain that loops",
         {},
         [](std::string& f) { putI16At(f, 2, offsetof(BetRecord, nextLink), 1); }},
        {"links past the end",
         {},
         [](std::string& f) {
             putI16At(f, 1, offsetof(BetRecord, nextLink), 3000);
             putI16At(f, 0, offsetof(BetFileHeader, settledHead), 32767);
         }},
        {"slot counts: negative, huge, beyond the continuation chain",
         {},
         [](std::string& f) {
             putI16At(f, 1, offsetof(BetRecord, slotCount), -4);
             putI16At(f, 2, offsetof(BetRecord, slotCount), 32767);
             putI16At(f, 3, offsetof(BetRecord, slotCount), 9);
             putI16At(f, 3, offsetof(BetRecord, firstContinuation), 3);
         }},
        {"a settled chain that loops",
         [](std::vector<StoredBet>& b) {
             b[3].bet.state = bsSettled;
             b[4].bet.state = bsSettled;
         },
         [](std::string& f) { putI16At(f, 5, offsetof(BetRecord, nextLink), 4); }},
        {"a file cut in a record", {}, [](std::string& f) { f.resize(f.size() - 100); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        freshStart();
        writeDataFile("wg_names.dat",
                      namesFile({playerRecord("Ann", "a", 0x1F), playerRecord("Bob", "b", 0x07),
                                 playerRecord("Cy", "c", 0x07)}));
        writeDataFile("wg_cats.dat", categoryFile({"Soccer", "Tennis"}));
        std::vector<StoredBet> bets = {openBet(0), openBet(0, bkFixed), openBet(1, bkPool),
                                       openBet(1, bkPool), openBet(1, bkPool)};
        if (damage.bets) damage.bets(bets);
        std::string file = betFile(bets, 2);
        if (damage.file) damage.file(file);
        writeDataFile("wg_bets.dat", file);
        EXPECT_EQ(browseEverything(), kLeftNormally) << dump(screen);
    }
}

}  // namespace
