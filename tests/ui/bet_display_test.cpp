// Display a Bet run headless: the texts and rows of each kind, the controls of each mode, the
// state its dates give, the focus, and what Next does with an entry.
#include "wagering/bet_display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/player_lines.h"
#include "bets/bet_buffer.h"
#include "bets/bet_store.h"
#include "bets/categories.h"
#include "common/commands.h"
#include "common/lists.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/bet_files.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/input_line.h"
#include "tui/list_viewer.h"
#include "tui/program.h"
#include "wagering/wager_tally.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

// The dialog lies at (1, 1) on the desktop, which starts below the menu bar.
constexpr int kDialogX = 1;
// The dialog's row 1 on the desktop is row 2 on the screen, as the menu bar takes one row.
// expectAt adds both offsets, so the tests give positions relative to the dialog.
constexpr int kDialogY = 2;
constexpr uint16_t cmShowBet = 1000;

// Shows betBuffer in `mode` whenever cmShowBet arrives, and keeps what the display returned.
struct DisplayApp : TApplication {
    DisplayApp(ScreenBackend* backend, ScanFilter aMode) : TApplication(backend), mode(aMode) {}
    // The base class sees the event first, so the display opens only for a cmShowBet that nothing
    // else has consumed. The event is cleared before displayBet runs, so it counts as handled.
    void handleEvent(TEvent& e) override {
        TApplication::handleEvent(e);
        if (e.what == evCommand && e.message.command == cmShowBet) {
            clearEvent(e);
            // An entry is added only once a display has ended. A refused wager that keeps the
            // dialog open therefore leaves no entry of its own.
            results.push_back(displayBet(mode));
        }
    }
    ScanFilter mode;
    std::vector<uint16_t> results;
};

// The text is year/month/day-hour: "2026/06/01-09" is what the dialog shows as 09:00 2026/06/01.
bets::DateStamp stamp(const char* text) {
    return bets::stampFromText(text);
}

// Now is 2026/06/03-09 (the fixture's clock).
BetRecord openBet(int16_t kind, int16_t oddsFor = 1, int16_t oddsAgainst = 1) {
    // Value initialization leaves the flags, counts, totals and slots at zero, so a test sets only
    // the fields its case is about.
    BetRecord bet{};
    bet.kind = kind;
    bet.number = 7;
    bet.author = 1;
    bet.referee = 0;
    bet.oddsFor = oddsFor;
    bet.oddsAgainst = oddsAgainst;
    // The start lies before the fixture's clock and the end after it, so the dates alone make this
    // bet open when it is displayed.
    bet.startDate = stamp("2026/06/01-09");
    bet.endDate = stamp("2026/06/10-18");
    bet.settlementDate = stamp("2026/06/11-12");
    std::strcpy(bet.proposition, "Spain wins the cup.");
    return bet;
}

// A pool reuses the fields of the odds and totals: oddsFor holds the number of outcomes and
// totalAgainst the price of one bet. pool(12, 2.5f) reads as "Each bet is $2.50.  There are 12
// possible outcomes."
BetRecord pool(int16_t outcomes, float stake = 2.0f) {
    BetRecord bet = openBet(bkPool, outcomes);
    bet.totalAgainst = stake;
    return bet;
}

// The focused control of the dialog on top.
TView* focusedControl() {
    // The cast gives null when there is no top view or it is not a group, so callers get null
    // instead of a bad access and their own casts then simply fail to match.
    auto* dialog = dynamic_cast<TGroup*>(TView::theTopView);
    return dialog ? dialog->current : nullptr;
}

// The display works on globals: betBuffer, wagerTally, CurrentPlayer, the player lines and the
// category line. prepare puts the surroundings in a known state, show or storeAndShow sets the
// bet, and run plays the script queued on screen.
class BetDisplayTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        prepare();
    }
    // Ann (player 0) and Bob, Bob viewing with $50 free, the category Soccer; for the next
    // case of a table too.
    void nextCase() {
        // SetUp runs once per test, not once per row of a table, so a loop calls this first in
        // each pass. Whatever a case changes in the globals must be set after this call, or it is
        // overwritten.
        freshStart();
        prepare();
    }
    void prepare() {
        createLists();
        addPlayerLine(0, playerRecord("Ann", "a", 0xFFFF));
        addPlayerLine(1, playerRecord("Bob Brown", "b", pvCreateBets));
        // The whole struct is cleared before the fields are set, because tests change the viewer's
        // id and a booked wager lowers freeFunds.
        CurrentPlayer = {};
        CurrentPlayer.id = 1;
        CurrentPlayer.freeFunds = 50.0f;
        setCategory("Soccer", 3);
        // show sets only two fields of the tally, so the counts, positions and reserved slots of
        // an earlier case would linger without this.
        wagerTally = {};
    }
    void TearDown() override {
        clearPlayerLines();
        AppTest::TearDown();
    }
    static void setCategory(const char* name, int number) {
        // The name is padded to 26 columns and the number takes two more, the same layout
        // categoryFile writes. "Soccer" with 3 gives the name, 20 blanks and " 3".
        std::snprintf(currentCategoryLine, sizeof currentCategoryLine, "%-26s%2d", name, number);
    }
    // Shows `bet` with its tally reset as the browser's slot pass starts it.
    void show(const BetRecord& bet) {
        betBuffer = bet;
        // Only the remaining totals are taken from the bet. The viewer's positions, the reserved
        // slots and the outcome counts keep their values, so a test may set those before or after
        // this call.
        wagerTally.remainingFor = bet.totalFor;
        wagerTally.remainingAgainst = bet.totalAgainst;
    }
    // Stores bet as record 7 of the bet file, with slots, and the players (Bob with $50 free),
    // so that Next can book on it; shows it as the browser does, holding its lock.
    void storeAndShow(BetRecord bet, const std::vector<WagerSlot>& slots = {}) {
        // betFile numbers the bets by their place in the vector, starting at 1. Six fillers make
        // the bet pushed next record 7, the number that is locked and read below.
        std::vector<StoredBet> bets(6, StoredBet{openBet(bkEven), {}});
        bets.push_back({bet, slots});
        // Both files must be written before they are opened. betFile fills in number, slotCount
        // and links but adds up no money, so the caller's totals must already agree with the slots
        // it passes.
        writeDataFile("wg_bets.dat", betFile(bets, 4));
        writeDataFile("wg_names.dat",
                      namesFile({playerRecord("Ann", "a", 0xFFFF),
                                 playerRecord("Bob Brown", "b", pvCreateBets, 50.0f)}));
        // A failed ASSERT leaves only this helper; the calling test goes on and reports its own
        // failures after it.
        ASSERT_TRUE(openBetFile());
        ASSERT_TRUE(openNamesFile());
        ASSERT_EQ(lockBetRecord(7), platform::LockResult::granted);
        // The record is read back from the file instead of using the argument, so betBuffer holds
        // the number and slotCount that betFile assigned.
        show(readBet(7));
    }
    // Runs the script; the commands the displays returned.
    std::vector<uint16_t> run(ScanFilter mode) {
        DisplayApp app(&screen, mode);
        app.run();
        // The checks are lambdas that run only when the script reaches them. Without this line a
        // display that ended early would skip its remaining checks and the test would still pass.
        EXPECT_TRUE(screen.scriptDone()) << dump(screen);
        return app.results;
    }
    static void expectAt(const MemoryBackend& s, int x, int y, const std::string& text) {
        // find returns the column where the text starts in that row, so this pins the exact
        // position, while shows accepts the text anywhere on the screen.
        EXPECT_EQ(s.find(kDialogY + y, text), kDialogX + x) << text << "\n" << dump(s);
    }
    static void expectAbsent(const MemoryBackend& s, const std::string& text) {
        EXPECT_FALSE(shows(s, text)) << text << "\n" << dump(s);
    }
};

TEST_F(BetDisplayTest, TheTermsReadAsSentencesAboveTheFramedProposition) {
    BetRecord bet = openBet(bkEven);
    bet.flags = boPrivate;
    bet.startDate = stamp("1994/05/01-09");
    // The newline splits the proposition over two rows of the frame, which the checks expect at
    // rows 7 and 8.
    std::strcpy(bet.proposition, "Spain wins the cup. \nBy two goals.");
    show(bet);
    setCategory("Soccer World Cup", 3);
    screen.command(cmShowBet).check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Display a Bet"));
        // Centred in columns 4-73: the author's line is cut to 24 characters, blanks included.
        const std::string heading = "Private bet Soccer World Cup #7 by Bob Brown               .";
        // The heading is 60 characters long: 35 up to the name, 24 for the padded name and the
        // period. Half of the 10 spare columns is 5, so it starts at column 9.
        expectAt(s, 4 + (70 - static_cast<int>(heading.size())) / 2, 1, heading);
        expectAt(s, 4, 3, "Bets may be placed from 09:00 1994/05/01 to 18:00 2026/06/10.");
        // The name's blanks take the line past its 70 columns: the period wraps out of sight.
        expectAt(s, 4, 4, "The bet will be settled on 12:00 2026/06/11 by Ann");
        expectAt(s, 4, 5, "Bets are to be placed in support of or against the following outcome:");
        // These are the corner and line characters of the frame. It starts one column left of the
        // text and spans rows 6 to 11, leaving four rows for the proposition.
        expectAt(s, 3, 6, "\xDA\xC4\xC4");
        expectAt(s, 4, 7, "Spain wins the cup.");
        expectAt(s, 4, 8, "By two goals.");
        expectAt(s, 3, 11, "\xC0\xC4\xC4");
    });
    // Everything above only queues the script; the display opens and the checks run inside this
    // call.
    run(scAll);
}

TEST_F(BetDisplayTest, AnAuthorLineOfThirtyCharactersIsCutToTwentyFour) {
    static const char longLine[] = "Maximilian Alexander Fitzgera 2";
    // The entry points at the test's own static text instead of a line made by addPlayerLine, so
    // the test takes it out again at its end, before TearDown clears the lines.
    playerLines[2] = longLine;
    BetRecord bet = pool(5);
    bet.author = 2;
    bet.referee = 9;  // an account whose name was emptied
    show(bet);
    screen.command(cmShowBet).check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Public pool Soccer #7 by Maximilian Alexander Fit.")) << dump(s);
        EXPECT_TRUE(shows(s, "by (account closed).")) << dump(s);
        expectAt(s, 4, 5, "Bets are to be placed in support of one of the following outcomes:");
    });
    run(scAll);
    playerLines[2] = nullptr;
}

// Odds and totals sentences per kind, and the row S where the wager area starts.
struct KindCase {
    const char* name;
    BetRecord bet;
    std::vector<std::string> odds;    // from row 12
    std::vector<std::string> totals;  // from row 12 + odds + 1
    // It follows from the sentences: row 12, the odds, one blank row, then the totals. Two odds
    // rows and two totals rows give 12 + 2 + 1 + 2 = 17.
    int s;                            // the row of the wager area
};

TEST_F(BetDisplayTest, EachKindHasItsOddsAndTotalsSentencesAndItsRows) {
    BetRecord floatingOneSide = openBet(bkFloating);
    floatingOneSide.slotCount = 2;
    floatingOneSide.totalFor = 30.0f;
    // With money on both sides the whole pot is shared out. $30 for and $15 against make $45, so
    // $1 for returns 45 / 30 = $1.50 and $1 against returns 45 / 15 = $3.00.
    BetRecord floatingBoth = floatingOneSide;
    floatingBoth.slotCount = 3;
    floatingBoth.againstCount = 1;
    floatingBoth.totalAgainst = 15.0f;
    BetRecord even = openBet(bkEven);
    // The number of bets for is not stored but derived from the slots: 4 slots less 1 against and
    // 1 reserved leave the 2 that the sentence shows.
    even.slotCount = 4;
    even.againstCount = 1;
    even.totalFor = 10.0f;
    even.totalAgainst = 4.0f;
    BetRecord pool12 = pool(12, 2.5f);
    pool12.flags = boMultipleBettors;
    pool12.slotCount = 2;
    pool12.totalFor = 5.0f;
    // For fixed odds of 3 to 2, the returned sum is stake plus winnings: $3 for wins $2, and $2
    // against wins $3, so both return $5.
    const std::vector<KindCase> cases = {
        {"even, with a reserved slot",
         even,
         {"The fixed odds for this bet are even.  A winning bet of",
          "$1.00 for or against will return $2.00."},
         {"Bets for (2) totaling $10.00 have been placed,",
          "and bets against (1) totaling $4.00.  Reserved slots = 1."},
         17},
        {"fixed 3 to 2",
         openBet(bkFixed, 3, 2),
         {"The fixed odds for this bet are 3 to 2 for.",
          "A winning bet for of $3.00 will return $5.00.",
          "A winning bet against of $2.00 will return $5.00."},
         {"Bets for (0) totaling $0.00 have been placed,", "and bets against (0) totaling $0.00."},
         18},
        {"floating, one side",
         floatingOneSide,
         {"The odds for this bet float according to the amount bet."},
         {"Bets for (2) totaling $30.00 have been placed,", "and bets against (0) totaling $0.00."},
         16},
        {"floating, both sides",
         floatingBoth,
         {"The odds for this bet float according to the amount bet.",
          "Currently a winning bet of $1.00 for will return $1.50",
          "while a winning bet against of $1.00 will return $3.00."},
         {"Bets for (2) totaling $30.00 have been placed,",
          "and bets against (1) totaling $15.00."},
         18},
        {"pool of 12",
         pool12,
         {"Each bet is $2.50.  There are 12 possible outcomes.", "You may select only one outcome.",
          "Multiple bettors are allowed per outcome."},
         {"2 bets totaling $5.00 have been placed."},
         17},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        show(c.bet);
        // Reserved slots are part of the tally, not of the record, so the table cannot carry them.
        // They are set after nextCase, which zeroes the tally. The std::string makes this a
        // comparison of text, not of pointers.
        if (c.name == std::string("even, with a reserved slot")) wagerTally.reservedSlots = 1;
        const int totalsRow = 12 + static_cast<int>(c.odds.size()) + 1;
        const int s = c.s;
        // The lambda captures locals of this pass by reference, which holds because run is called
        // before the pass ends.
        screen.command(cmShowBet).check([&](const MemoryBackend& sc) {
            for (size_t i = 0; i < c.odds.size(); ++i) expectAt(sc, 4, 12 + int(i), c.odds[i]);
            for (size_t i = 0; i < c.totals.size(); ++i) {
                expectAt(sc, 4, totalsRow + int(i), c.totals[i]);
            }
            if (c.bet.kind == bkPool) {
                // The list's heading stands four rows above S and the list itself starts one row
                // lower, so the list reaches both above and below S.
                expectAt(sc, 54, s - 4, "Slot #Bets");
            } else {
                // A pool has no sides to bet for or against, so these two position lines are
                // expected only for the other kinds.
                expectAt(sc, 4, s, "You have bet $0.00 for.");
                expectAt(sc, 4, s + 2, "You have bet $0.00 against.");
            }
        });
        run(scAll);
    }
}

TEST_F(BetDisplayTest, APoolListsItsOutcomesNumberedToTheWidthOfTheLargest) {
    struct Case {
        int16_t outcomes;
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{9, "1    0", "9    0"}, Case{12, "01    2", "12    0"},
                          Case{100, "001    0", "100    0"}}) {
        SCOPED_TRACE(c.outcomes);
        nextCase();
        show(pool(c.outcomes));
        // Outcome n is counted at index n - 1, because " NO BET" has a row in the list but no
        // count. Index 0 is therefore the 2 in "01    2".
        wagerTally.outcomeBets[0] = c.outcomes == 12 ? 2 : 0;
        // S = 17: the list spans rows 14 to 20, from column 54.
        screen.command(cmShowBet)
            .check([&](const MemoryBackend& s) {
                expectAt(s, 54, 14, " NO BET");
                expectAt(s, 54, 15, c.first);
            })
            .key(kbCtrlPgDn)
            .check([&](const MemoryBackend& s) { expectAt(s, 54, 20, c.last); });
        run(scOpen);
    }
}

TEST_F(BetDisplayTest, TheDatesOpenAndCloseTheBetInMemoryOnly) {
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        uint8_t storedState;
        uint8_t shownState;
        // Whether betting is offered. The start hour belongs to the open period and the end hour
        // does not: at 09 a start of 09 opens the bet and an end of 09 closes it.
        bool amounts;
    };
    // Now is 2026/06/03-09.
    const Case cases[] = {
        {"before the start", "2026/06/03-10", "2026/06/04-09", bsPending, bsPending, false},
        {"now = start", "2026/06/03-09", "2026/06/04-09", bsPending, bsOpen, true},
        {"now = end", "2026/06/01-09", "2026/06/03-09", bsPending, bsClosed, false},
        {"stored open, end passed", "2026/06/01-09", "2026/06/02-09", bsOpen, bsClosed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        BetRecord bet = openBet(bkEven);
        bet.startDate = stamp(c.start);
        bet.endDate = stamp(c.end);
        // The 0x50 puts bits beside the state in the same byte, so the check after the run can
        // tell a replaced state from an overwritten byte.
        bet.state = static_cast<uint8_t>(0x50 | c.storedState);
        show(bet);
        screen.command(cmShowBet).check([&](const MemoryBackend& s) {
            EXPECT_EQ(shows(s, "Lay Bets"), c.amounts) << dump(s);
            // An input line holds the focus only while amounts can be entered, so this catches
            // fields that are present but not ready for typing.
            EXPECT_EQ(dynamic_cast<TInputLine*>(focusedControl()) != nullptr, c.amounts);
            if (c.shownState == bsClosed) {
                expectAt(s, 30, 11, "Closed");
            } else {
                expectAbsent(s, "Closed");
            }
        });
        run(scAll);
        EXPECT_EQ(+betBuffer.state, 0x50 | c.shownState) << "the high bits are kept";
    }
}

TEST_F(BetDisplayTest, ASettledBetShowsItsResultAndNoAmounts) {
    struct Case {
        BetRecord bet;
        int16_t result;
        const char* text;
    };
    BetRecord settledPool = pool(12);
    // For a settled pool oddsAgainst holds the winning outcome, which pool() leaves at 1. The
    // display then shows this number in place of the word for the result, hence "Settled #0"
    // although the result is brCanceled.
    settledPool.oddsAgainst = 0;  // settled on " NO BET"
    const Case cases[] = {{openBet(bkFixed, 2, 1), brTrue, "Settled True"},
                          {openBet(bkEven), brFalse, "Settled False"},
                          {openBet(bkFloating), brCanceled, "Settled Canceled"},
                          {settledPool, brCanceled, "Settled #0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nextCase();
        BetRecord bet = c.bet;
        bet.result = c.result;
        bet.state = bsSettled;
        // The end has passed, so the dates alone would make the bet closed. The settled state has
        // to win: no "Closed" appears and the state in betBuffer stays as it was.
        bet.endDate = stamp("2026/06/02-00");
        show(bet);
        screen.command(cmShowBet).check([&](const MemoryBackend& s) {
            expectAt(s, 24, 11, c.text);
            expectAbsent(s, "Closed");
            expectAbsent(s, "Slot #Bets");
            expectAbsent(s, "Lay Bets");
        });
        run(scSettled);
        EXPECT_EQ(+betBuffer.state, bsSettled);
    }
}

TEST_F(BetDisplayTest, TheWagersButtonNeedsSlotsAndForSecretBetsPlayerZero) {
    struct Case {
        const char* name;
        int16_t slotCount;
        uint8_t flags;
        int16_t viewer;
        bool wagers;
    };
    const Case cases[] = {
        {"no slots", 0, 0, 0, false},
        {"public", 2, 0, 1, true},
        {"secret", 2, boSecret, 1, false},
        {"secret, player 0", 2, boSecret, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        BetRecord bet = openBet(bkEven);
        bet.slotCount = c.slotCount;
        bet.flags = c.flags;
        // This must follow nextCase, which makes player 1 the viewer again.
        CurrentPlayer.id = c.viewer;
        show(bet);
        screen.command(cmShowBet).check([&](const MemoryBackend& s) {
            EXPECT_EQ(shows(s, "Wagers"), c.wagers) << dump(s);
            // The totals are shown to everyone.
            EXPECT_TRUE(shows(s, "Bets for (" + std::to_string(c.slotCount) + ")")) << dump(s);
        });
        // The key is queued only where the button exists. In the other cases the script ends with
        // the dialog open, which then returns cmCancel.
        if (c.wagers) screen.alt('w');
        const std::vector<uint16_t> results = run(scAll);
        EXPECT_EQ(results.front(), c.wagers ? cmYes : cmCancel);
    }
}

// Which controls each mode offers, where the focus starts, and what Enter then returns.
TEST_F(BetDisplayTest, EachModeOffersItsControlsAndEnterGoesToTheNextBet) {
    struct Case {
        const char* name;
        ScanFilter mode;
        BetRecord bet;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
        const char* focus;  // "amount", "slots", "choice" or "next"
    };
    // One slot is enough to bring up the Wagers button, which the open and settled cases look for.
    BetRecord withSlots = openBet(bkFixed, 2, 1);
    withSlots.slotCount = 1;
    withSlots.totalFor = 5.0f;
    const std::vector<Case> cases = {
        {"preview",
         scPreview,
         openBet(bkEven),
         {"Cancel", "Next"},
         {"Lay Bets", "Edit", "Skip"},
         "next"},
        {"open bet",
         scOpen,
         withSlots,
         {"Lay Bets", "Wagers", "Next"},
         {"Cancel", "Edit"},
         "amount"},
        {"open pool", scCurrent, pool(4), {"Slot #Bets", "Next"}, {"Lay Bets", "Edit"}, "slots"},
        {"settled scan", scSettled, withSlots, {"Wagers", "Next"}, {"Lay Bets", "Cancel"}, "next"},
        {"referee, bet",
         scReferee,
         withSlots,
         {"Skip", "True", "False", "Cancel", "Edit"},
         {"Lay Bets", "Slot #Bets"},
         "choice"},
        {"referee, pool",
         scReferee,
         pool(4),
         {"Slot #Bets", "Skip", "Edit"},
         {"Lay Bets"},
         "slots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        show(c.bet);
        screen.command(cmShowBet)
            .check([&](const MemoryBackend& s) {
                for (const std::string& t : c.shown) EXPECT_TRUE(shows(s, t)) << t << dump(s);
                for (const std::string& t : c.absent) expectAbsent(s, t);
                TView* focused = focusedControl();
                // The kind of the focused control identifies it. A button counts as "next" only if
                // its command is cmOK, as Cancel, Edit and Wagers are buttons too.
                const std::string focus = dynamic_cast<TInputLine*>(focused)      ? "amount"
                                          : dynamic_cast<TListBox*>(focused)      ? "slots"
                                          : dynamic_cast<TRadioButtons*>(focused) ? "choice"
                                          : dynamic_cast<TButton*>(focused) &&
                                                  dynamic_cast<TButton*>(focused)->command == cmOK
                                              ? "next"
                                              : "other";
                EXPECT_EQ(focus, c.focus);
                EXPECT_EQ(TProgram::application->getHelpCtx(), hcNextBet);
            })
            .type("\n");
        // No amount has been typed and an open pool still stands on " NO BET", so there is nothing
        // to book and Enter gives cmOK, not cmWagerPlaced. That is why these cases need no data
        // files.
        EXPECT_EQ(run(c.mode), std::vector<uint16_t>{cmOK});
    }
}

TEST_F(BetDisplayTest, PreviewShowsZeroPositionsAndCancelEndsIt) {
    show(openBet(bkEven));
    wagerTally.viewerFor = 12.0f;  // left from another bet; the preview resets it
    wagerTally.reservedSlots = 3;
    screen.command(cmShowBet)
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "You have bet $0.00 for.")) << dump(s);
            expectAbsent(s, "Reserved slots");
        })
        .alt('c');
    EXPECT_EQ(run(scPreview), std::vector<uint16_t>{cmCancel});
}

TEST_F(BetDisplayTest, TheRefereesChoiceAndTheFocusedOutcomeAreLeftForSettlement) {
    BetRecord bet = pool(5);
    bet.slotCount = 3;
    show(bet);
    // This is the count for outcome 3, which winnersOnOutcome must pick up when the dialog ends.
    wagerTally.outcomeBets[2] = 2;
    // The list starts on " NO BET" at position 0, so three steps down reach outcome 3. Alt-T then
    // marks True, and Enter still ends the dialog from there.
    screen.command(cmShowBet).key(kbDown).key(kbDown).key(kbDown).alt('t').type("\n");
    EXPECT_EQ(run(scReferee), std::vector<uint16_t>{cmOK});
    EXPECT_EQ(displayData.selectedOutcome, 3);
    EXPECT_EQ(displayData.refereeChoice, 1);
    EXPECT_EQ(winnersOnOutcome, 2);
}

TEST_F(BetDisplayTest, NextWithAWagerBooksItAndARefusalKeepsTheDialogOpen) {
    BetRecord bet = openBet(bkEven);
    // This has to match the single slot of $10 stored below, since betFile does not compute it.
    bet.totalFor = 10.0f;
    storeAndShow(bet, {WagerSlot{0, 10.0f}});
    // 60 exceeds the $50 free and is refused, and the next Enter closes the message. Two
    // backspaces empty the first field, or 60 would be tried again; Tab moves to the field
    // against, where 4 is booked.
    screen.command(cmShowBet)
        .type("60\n")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "You have only $   50.00 to bet.")) << dump(s);
        })
        .type("\n")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Display a Bet")) << dump(s);
            EXPECT_TRUE(shows(s, "60")) << "the typed text stays\n" << dump(s);
        })
        .key(kbBack)
        .key(kbBack)
        .key(kbTab)
        .type("4\n");
    // One entry shows that the refusal did not end the display: both attempts belong to the same
    // dialog.
    EXPECT_EQ(run(scAll), std::vector<uint16_t>{cmWagerPlaced});
    // The record is read from the file again, so the checks cover what was stored and not just
    // betBuffer.
    const BetRecord stored = readBet(7);
    EXPECT_EQ(+stored.againstCount, 1);
    EXPECT_FLOAT_EQ(+stored.totalAgainst, 4.0f);
    EXPECT_FLOAT_EQ(+stored.totalFor, 10.0f);
    EXPECT_EQ(+stored.slotCount, 2);
    // The sign of an amount gives its side: the $4 against is stored as -4, while totalAgainst
    // counts it as positive.
    EXPECT_FLOAT_EQ(+stored.slots[1].amount, -4.0f);
    // The funds must fall from 50 to 46 in the names file and in CurrentPlayer alike; record 1 is
    // Bob, the viewer.
    EXPECT_FLOAT_EQ(+recordInFile(readDataFile("wg_names.dat"), 1).freeFunds, 46.0f);
    EXPECT_FLOAT_EQ(CurrentPlayer.freeFunds, 46.0f);
}

TEST_F(BetDisplayTest, APoolWagerIsTheFocusedOutcome) {
    storeAndShow(pool(6, 2.0f));
    // Two steps down from " NO BET" focus outcome 2. No amount is typed, because a pool bet costs
    // the fixed price passed to pool().
    screen.command(cmShowBet).key(kbDown).key(kbDown).type("\n");
    EXPECT_EQ(run(scOpen), std::vector<uint16_t>{cmWagerPlaced});
    EXPECT_EQ(displayData.selectedOutcome, 2);
    const BetRecord stored = readBet(7);
    // One bet at the price of $2 brings totalFor from 0 to 2; in a pool it sums the stakes on all
    // outcomes.
    EXPECT_FLOAT_EQ(+stored.totalFor, 2.0f);
    EXPECT_FLOAT_EQ(+stored.slots[0].amount, 2.0f);
}

}  // namespace
