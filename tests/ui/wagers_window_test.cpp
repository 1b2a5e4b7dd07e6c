// The Wagers window run headless: the heading of each kind, the lines of the three formats in
// their columns, 120 slots in slot order, and OK, Enter or Esc closing it with the list kept.
#include "wagering/wagers_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/player_lines.h"
#include "bets/bet_buffer.h"
#include "common/lists.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/ui/app_fixture.h"
#include "tui/program.h"
#include "wagering/wager_list.h"
#include "wagering/wager_tally.h"

namespace {

// The window lies at (8, 1) on the desktop, which starts below the menu bar; its list at
// (1, 2) inside it shows 14 lines, each from the list's second column.
constexpr int kWindowX = 8;
constexpr int kWindowY = 2;
constexpr int kLineX = 2;
constexpr int kListRows = 14;
constexpr uint16_t cmShowWagers = 1000;

struct WagersApp : TApplication {
    explicit WagersApp(ScreenBackend* backend) : TApplication(backend) {}
    void handleEvent(TEvent& e) override {
        TApplication::handleEvent(e);
        if (e.what == evCommand && e.message.command == cmShowWagers) {
            clearEvent(e);
            showWagerList();
            ++shown;
        }
    }
    int shown = 0;
};

class WagersWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        createLists();
        addPlayerLine(0, playerRecord("Ann", "a", 0xFFFF));
        addPlayerLine(1, playerRecord("Bob Brown", "b", 0));
        addPlayerLine(2, playerRecord("Bartholomew Fitzgerald-S", "c", 0));
    }
    void TearDown() override {
        clearPlayerLines();
        AppTest::TearDown();
    }
    // A bet of kind whose slot pass listed slots.
    static void listSlots(int16_t kind, const std::vector<WagerSlot>& slots) {
        betBuffer = BetRecord{};
        betBuffer.kind = kind;
        betBuffer.oddsFor = kind == bkPool ? 12 : 1;
        betBuffer.oddsAgainst = 1;
        for (size_t i = 0; i < slots.size(); ++i) {
            listWagerSlot(slots[i], oddsRatio(betBuffer), kind == bkPool, static_cast<int>(i));
        }
    }
    int run() {
        WagersApp app(&screen);
        app.run();
        EXPECT_TRUE(screen.scriptDone()) << dump(screen);
        return app.shown;
    }
    // The characters at (x, y) inside the window.
    static std::string at(const MemoryBackend& s, int x, int y, int length) {
        std::string text;
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(s.charAt(kWindowX + x + i, kWindowY + y));
        return text;
    }
    static void expectAt(const MemoryBackend& s, int x, int y, const std::string& text) {
        EXPECT_EQ(s.find(kWindowY + y, text), kWindowX + x) << text << "\n" << dump(s);
    }
};

TEST_F(WagersWindowTest, ForAgainstAndReservedSlotsInTheirColumns) {
    listSlots(bkFixed, {{0, 15}, {1, -10}, {2, 0}, {7, 2.5f}});
    screen.command(cmShowWagers).check([](const MemoryBackend& s) {
        EXPECT_NE(s.find(kWindowY, " Wagers "), -1) << dump(s);
        expectAt(s, 3, 1, "#  Name                        For      Against");
        // For amounts end in column 36 of a line, against amounts in column 45.
        expectAt(s, kLineX, 2, "  1 Ann                     $   15.00");
        expectAt(s, kLineX, 3, "  2 Bob Brown               $            10.00");
        expectAt(s, kLineX, 4, "  3 Bartholomew Fitzgerald-S$    0.00");
        expectAt(s, kLineX, 5, "  4 (account closed)        $    2.50");
    });
    screen.type("\n").command(cmShowWagers).type("\x1b");
    EXPECT_EQ(run(), 2);               // Enter, then Esc, closed it
    EXPECT_EQ(wagerList->count(), 4);  // the window does not own the list
}

TEST_F(WagersWindowTest, APoolListsEachChoice) {
    listSlots(bkPool, {{0, 7}, {1, 12}, {2, 0}});
    screen.command(cmShowWagers).check([](const MemoryBackend& s) {
        expectAt(s, 3, 1, "#  Name                   Choice");
        // The choice starts in column 30 of a line.
        expectAt(s, kLineX, 2, "  1 Ann                       7");
        expectAt(s, kLineX, 3, "  2 Bob Brown                 12");
        expectAt(s, kLineX, 4, "  3 Bartholomew Fitzgerald-S  0");
    });
    screen.alt('o');
    EXPECT_EQ(run(), 1);
}

TEST_F(WagersWindowTest, AHundredAndTwentySlotsScrollInSlotOrder) {
    std::vector<WagerSlot> slots;
    for (int i = 0; i < 120; ++i) slots.push_back({static_cast<int16_t>(i % 3), i + 1.0f});
    listSlots(bkEven, slots);

    // Page by page, every line carries the next slot number.
    std::vector<int> seen;
    auto readPage = [&seen](const MemoryBackend& s) {
        for (int row = 0; row < kListRows; ++row) {
            const int number = std::atoi(at(s, kLineX, 2 + row, 3).c_str());
            if (seen.empty() || number > seen.back()) seen.push_back(number);
        }
    };
    screen.command(cmShowWagers).check(readPage);
    for (int page = 0; page < 9; ++page) screen.key(kbPgDn).check(readPage);
    screen.check([](const MemoryBackend& s) {
        expectAt(s, kLineX, 2 + kListRows - 1, "120 Bartholomew Fitzgerald-S$  120.00");
    });
    screen.type("\x1b");
    EXPECT_EQ(run(), 1);

    ASSERT_EQ(seen.size(), 120u);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(seen[i], i + 1);
}

}  // namespace
