// Create a Bet through the application (Bets / Create), and its edit mode as the browser calls
// it: the dialogs and their messages, the confirmation view, what is stored, the notices.
#include "wagering/create_bet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/player_lines.h"
#include "bets/bet_buffer.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "bets/categories.h"
#include "common/commands.h"
#include "common/lists.h"
#include "common/paths.h"
#include "platform/shared_file.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/unit/stored_notices.h"
#include "tui/program.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

// The clock of the fixture reads 2026/06/03-09.
constexpr const char* kNow = "2026/06/03-09";
constexpr const char* kEnd = "2026/06/05-12";
constexpr int kInvitees = 10;

std::string stampText(const bets::DateStamp& stamp) {
    return std::string(stamp.text, strnlen(stamp.text, sizeof stamp.text));
}

// The words inside the error box on the screen, its lines joined by single blanks.
std::string errorBoxText(const MemoryBackend& s) {
    constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kSide = 0xBA;
    const TPoint title = whereShown(s, " Error ");
    if (title.y < 0) return "";
    int left = title.x, right = title.x;
    while (left > 0 && s.charAt(left, title.y) != kTopLeft) --left;
    while (right < s.screen().width - 1 && s.charAt(right, title.y) != kTopRight) ++right;
    std::string words;
    for (int y = title.y + 1; y < s.screen().height && s.charAt(left, y) == kSide; ++y) {
        for (int x = left + 1; x < right; ++x) {
            const char c = static_cast<char>(s.charAt(x, y));
            if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
        }
        if (!words.empty() && words.back() != ' ') words += ' ';
    }
    return words;
}

// Shows every message box of a pass in turn: expects its text, then presses OK.
MemoryBackend& acknowledge(MemoryBackend& s, const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
        s.check([message](const MemoryBackend& shown) {
             EXPECT_NE(errorBoxText(shown).find(message), std::string::npos) << message << "\n"
                                                                             << dump(shown);
         }).type("\n");
    }
    return s;
}

void expectShown(MemoryBackend& s, const std::string& text) {
    s.check([text](const MemoryBackend& shown) {
        EXPECT_TRUE(shows(shown, text)) << text << "\n" << dump(shown);
    });
}

// Ann (0) holds every privilege, Bob (1) is a referee, Inv01 ... Inv10 (2 ... 11) are players;
// the category Soccer exists. The player list sorts them in that order.
class CreateBetTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::vector<PlayerRecord> players = {playerRecord("Ann", "secret", 0x1F),
                                             playerRecord("Bob", "b", pvReferee)};
        for (int i = 1; i <= kInvitees; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "Inv%02d", i);
            players.push_back(playerRecord(name, "p", 0));
        }
        writeDataFile("wg_names.dat", namesFile(players));
        CategoryRecord soccer{};
        std::snprintf(reinterpret_cast<char*>(&soccer), sizeof soccer, "%-26s%2d", "Soccer", 0);
        soccer.lineFeed = '\n';
        writeDataFile("wg_cats.dat", std::string(reinterpret_cast<char*>(&soccer), sizeof soccer));
        BetFileHeader header{};
        header.categoryCount = 1;
        uint8_t bytes[kBetRecordSize];
        encodeBetFileHeader(header, bytes);
        writeDataFile("wg_bets.dat", std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
    }

    // Logs Ann in, chooses Soccer and types the proposition (its lines separated by \n).
    MemoryBackend& startBet(const std::string& proposition) {
        logIn("Ann", "secret").command(cmCreateBet).key(kbDown).type("\n");
        expectShown(screen, "Create a Bet");
        return screen.type(proposition);
    }
    // From the proposition to the odds radio buttons, then down to the kind.
    MemoryBackend& chooseKind(int16_t kind) {
        screen.key(kbTab).key(kbTab);
        for (int i = 0; i < kind; ++i) screen.key(kbDown);
        return screen;
    }
    // From the odds to the end date, which is typed; Enter presses OK.
    MemoryBackend& typeEndDateAndConfirm(const std::string& end = kEnd) {
        return screen.key(kbTab).key(kbTab).type(end + "\n");
    }
    // The referee picker opens on Ann; Bob is the next line.
    MemoryBackend& chooseBobAsReferee() {
        expectShown(screen, "Select a Referee");
        return screen.key(kbDown).type("\n");
    }
    MemoryBackend& confirmInTheDisplay() {
        screen.check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Display a Bet") && shows(s, " Next ") && shows(s, " Cancel "))
                << dump(s);
            EXPECT_TRUE(shows(s, "totaling $0.00")) << dump(s);
        });
        return screen.type("\n");
    }

    BetFileHeader storedHeader() const {
        const std::vector<uint8_t> file = readDataFile("wg_bets.dat");
        EXPECT_GE(file.size(), kBetRecordSize);
        return file.size() >= kBetRecordSize ? decodeBetFileHeader(file.data()) : BetFileHeader{};
    }
    std::vector<uint8_t> storedRecordBytes(int n) const {
        std::vector<uint8_t> file = readDataFile("wg_bets.dat");
        std::vector<uint8_t> bytes(kBetRecordSize);
        const size_t at = static_cast<size_t>(n) * kBetRecordSize;
        EXPECT_GE(file.size(), at + kBetRecordSize) << "record " << n;
        if (file.size() >= at + kBetRecordSize) {
            std::copy_n(file.begin() + static_cast<long>(at), kBetRecordSize, bytes.begin());
        }
        return bytes;
    }
    BetRecord storedBet(int n) const { return decodeBetRecord(storedRecordBytes(n).data()); }
    std::vector<StoredNotice> notices() const { return noticesIn(readDataFile("wg_note.dat")); }
    // Nothing of a bet reached the files.
    void expectNothingStored() const {
        EXPECT_EQ(readDataFile("wg_bets.dat").size(), kBetRecordSize);
        EXPECT_EQ(+storedHeader().lastRecord, 0);
        EXPECT_TRUE(notices().empty());
    }
};

TEST_F(CreateBetTest, AFixedOddsBetIsConfirmedStoredAndItsRefereeTold) {
    startBet("Will it rain\non Sunday");
    chooseKind(bkFixed);
    typeEndDateAndConfirm();
    // Fixed Odds opens on its against line; the odds in favour follow after OK.
    expectShown(screen, "Fixed Odds");
    screen.type("0").key(kbTab).key(kbTab).type("3\n");
    acknowledge(screen, {"Odds values cannot less than 1."});
    screen.key(kbTab).type("2\n");
    chooseBobAsReferee();
    screen.check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Public bet Soccer #0 by Ann")) << dump(s);
        EXPECT_TRUE(shows(s, "The fixed odds for this bet are 3 to 2 for.")) << dump(s);
        // The settlement date left at now became the end date.
        EXPECT_TRUE(shows(s, "The bet will be settled on 12:00 2026/06/05 by Bob")) << dump(s);
    });
    confirmInTheDisplay();
    expectShown(screen, "Invitations");
    screen.key(kbEsc);
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);

    const BetFileHeader header = storedHeader();
    EXPECT_EQ(+header.lastRecord, 1);
    EXPECT_EQ(+header.categoryHead[0], 1);
    EXPECT_EQ(+header.categoryTail[0], 1);
    EXPECT_EQ(+header.unsettledCount, 1);
    const BetRecord bet = storedBet(1);
    EXPECT_EQ(+bet.number, 1);
    EXPECT_EQ(+bet.kind, bkFixed);
    EXPECT_EQ(+bet.oddsFor, 3);
    EXPECT_EQ(+bet.oddsAgainst, 2);
    EXPECT_EQ(+bet.category, 0);
    EXPECT_EQ(+bet.author, 0);
    EXPECT_EQ(+bet.referee, 1);
    EXPECT_EQ(+bet.flags, 0);
    EXPECT_EQ(+bet.state, bsOpen);  // it starts now: the confirmation view opened it
    EXPECT_EQ(+bet.result, brNone);
    EXPECT_EQ(+bet.slotCount, 0);
    EXPECT_EQ(stampText(bet.startDate), kNow);
    EXPECT_EQ(stampText(bet.endDate), kEnd);
    EXPECT_EQ(stampText(bet.settlementDate), kEnd);
    // The memo's lines are kept apart by a blank and a line feed; the rest of the record is 0.
    const std::vector<uint8_t> bytes = storedRecordBytes(1);
    const std::string proposition = "Will it rain \non Sunday";
    EXPECT_EQ(std::string(bytes.begin() + 126, bytes.begin() + 126 + 23), proposition);
    EXPECT_EQ(std::count(bytes.begin() + 126 + 23, bytes.end(), 0), 344 - 126 - 23);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].text, kEnd);
    EXPECT_EQ(notices()[0].player, 1);
    EXPECT_EQ(notices()[0].kind, 'R');
}

TEST_F(CreateBetTest, EveryMessageOfAPassShowsInOrderAndTheDialogKeepsWhatWasTyped) {
    logIn("Ann", "secret").command(cmCreateBet).key(kbDown).type("\n");
    // Nothing typed: the proposition is empty and every date is now.
    screen.alt('o');
    acknowledge(screen, {"No proposition entered.", "End date must be later than start date.",
                         "End date must be later than now."});
    screen.type("Rain?");
    chooseKind(bkEven);
    typeEndDateAndConfirm("2026/13/05-12");
    acknowledge(screen, {"Dates must be typed as YYYY/MM/DD-HH."});
    screen.check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Rain?") && shows(s, "2026/13/05-12")) << dump(s);
    });
    screen.alt('c');
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    expectNothingStored();
}

TEST_F(CreateBetTest, APoolTakesItsSizeAfterTheRefereeWithinItsLimits) {
    startBet("Goals in the final");
    chooseKind(bkPool);
    typeEndDateAndConfirm();
    chooseBobAsReferee();
    screen.check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Pool Size") && shows(s, "0.00")) << dump(s);
    });
    screen.type("1").key(kbTab).type("0.004\n");
    acknowledge(screen, {"Outcomes cannot be less than 2 or more than 365.",
                         "Bet must be greater than or equal to $0.01."});
    screen.key(kbShiftTab).type("366").key(kbTab).key(kbTab).type(" \n");
    acknowledge(screen, {"Outcomes cannot be less than 2 or more than 365.",
                         "Bet must be greater than or equal to $0.01."});
    screen.key(kbShiftTab).key(kbShiftTab).type("365").key(kbTab).type("0.01\n");
    screen.check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Each bet is $0.01.  There are 365 possible outcomes.")) << dump(s);
        EXPECT_TRUE(shows(s, "Multiple bettors are allowed per outcome.")) << dump(s);
    });
    confirmInTheDisplay();
    screen.key(kbEsc);
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    const BetRecord bet = storedBet(1);
    EXPECT_EQ(+bet.kind, bkPool);
    EXPECT_EQ(+bet.oddsFor, 365);
    EXPECT_EQ(+bet.oddsAgainst, 1);
    EXPECT_EQ(+bet.totalAgainst, 0.01f);
    EXPECT_EQ(+bet.totalFor, 0.0f);
    EXPECT_EQ(+bet.flags, boMultipleBettors);
}

TEST_F(CreateBetTest, CancellingTheRefereePickerOfAPoolStoresNothing) {
    startBet("Goals in the final");
    chooseKind(bkPool);
    typeEndDateAndConfirm();
    expectShown(screen, "Select a Referee");
    screen.key(kbEsc).check([](const MemoryBackend& s) {
        EXPECT_FALSE(shows(s, "Pool Size") || shows(s, "Display a Bet")) << dump(s);
    });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    expectNothingStored();
}

TEST_F(CreateBetTest, CancellingTheConfirmationStoresNothing) {
    startBet("Rain?");
    chooseKind(bkFloating);
    typeEndDateAndConfirm();
    chooseBobAsReferee();
    expectShown(screen, "The odds for this bet float according to the amount bet.");
    screen.alt('c');
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    expectNothingStored();
}

TEST_F(CreateBetTest, TenInvitationsFillTheBetAndAContinuationRecord) {
    startBet("Rain?");
    chooseKind(bkEven);
    screen.key(kbShiftTab).type(" ").key(kbTab);  // private
    typeEndDateAndConfirm();
    chooseBobAsReferee();
    confirmInTheDisplay();
    // The picker opens on Bob, the referee chosen last; Ann above him is the author herself.
    screen.key(kbUp).type("\n");
    acknowledge(screen, {"You cannot invite yourself."});
    expectShown(screen, "Invitations");
    screen.key(kbDown);
    for (int i = 0; i < kInvitees; ++i) {
        screen.key(kbDown).type("\n");
        // Until the invitations are done the new bet stays locked, so no other station can
        // take it up half-invited.
        screen.check([this](const MemoryBackend&) {
            platform::SharedFile other;
            ASSERT_TRUE(other.open(dir.file("wg_bets.dat"), false));
            EXPECT_EQ(other.tryLock(betRecordOffset(1), kBetRecordSize),
                      platform::LockResult::busy);
        });
    }
    screen.key(kbEsc).check([this](const MemoryBackend&) {
        platform::SharedFile other;
        ASSERT_TRUE(other.open(dir.file("wg_bets.dat"), false));
        EXPECT_EQ(other.tryLock(betRecordOffset(1), kBetRecordSize), platform::LockResult::granted);
    });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);

    const BetRecord bet = storedBet(1);
    EXPECT_EQ(+bet.flags, boPrivate);
    EXPECT_EQ(+bet.slotCount, kInvitees);
    EXPECT_EQ(+bet.firstContinuation, 2);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(+bet.slots[i].player, 2 + i);
        EXPECT_EQ(+bet.slots[i].amount, 0.0f);
    }
    const ContinuationRecord more = decodeContinuationRecord(storedRecordBytes(2).data());
    EXPECT_EQ(+more.prevLink, 1);
    EXPECT_EQ(+more.nextLink, 0);
    EXPECT_EQ(+more.slots[0].player, 10);
    EXPECT_EQ(+more.slots[1].player, 11);
    EXPECT_EQ(+more.slots[1].amount, 0.0f);

    const std::vector<StoredNotice> sent = notices();
    ASSERT_EQ(sent.size(), 1u + kInvitees);
    EXPECT_EQ(sent[0].kind, 'R');
    for (int i = 0; i < kInvitees; ++i) {
        EXPECT_EQ(sent[1 + i].kind, 'C');
        EXPECT_EQ(sent[1 + i].player, 2 + i);
        EXPECT_EQ(sent[1 + i].text, kNow);  // the bet's start date
    }
}

// Edit mode, as the browser calls it with the bet in betBuffer.
constexpr uint16_t cmEditBet = 1000;

struct EditApp : TApplication {
    using TApplication::TApplication;
    void handleEvent(TEvent& e) override {
        TApplication::handleEvent(e);
        if (e.what == evCommand && e.message.command == cmEditBet) {
            clearEvent(e);
            result = createBet(true);
        }
    }
    int result = -1;
};

class EditBetTest : public CreateBetTest {
protected:
    void SetUp() override {
        CreateBetTest::SetUp();
        createLists();
        addPlayerLine(0, playerRecord("Ann", "secret", 0x1F));
        addPlayerLine(1, playerRecord("Bob", "b", pvReferee));
        CurrentPlayer = {};
        CurrentPlayer.id = 1;
        ASSERT_TRUE(openBetFile());
    }
    void TearDown() override {
        closeBetFile();
        clearPlayerLines();
        CreateBetTest::TearDown();
    }
    // A fixed-odds bet of Ann's, 3 to 2, whose end has passed.
    static BetRecord pastBet() {
        BetRecord bet{};
        bet.number = 4;
        bet.kind = bkFixed;
        bet.oddsFor = 3;
        bet.oddsAgainst = 2;
        bet.author = 0;
        bet.referee = 1;
        bet.nextLink = 9;
        bet.startDate = bets::stampFromText("2026/05/01-09");
        bet.endDate = bets::stampFromText("2026/05/02-09");
        bet.settlementDate = bets::stampFromText("2026/05/03-09");
        std::strcpy(bet.proposition, "Sun \nor rain");
        return bet;
    }
    int run() {
        EditApp app(&screen);
        app.run();
        EXPECT_TRUE(screen.scriptDone()) << dump(screen);
        return app.result;
    }
};

TEST_F(EditBetTest, AnEndDateInThePastIsAcceptedAndTheRestOfTheBetKept) {
    betBuffer = pastBet();
    screen.command(cmEditBet).check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Create a Bet") && shows(s, "Author: Ann")) << dump(s);
        EXPECT_TRUE(shows(s, "Sun ") && shows(s, "or rain")) << dump(s);
    });
    screen.key(kbTab).alt('s');  // secret from now on
    screen.key(kbTab).key(kbTab).key(kbTab).type("2026/05/02-21\n");
    screen.type("\n");  // Fixed Odds as they were
    expectShown(screen, "Select a Referee");
    screen.type("\n");  // the picker opens on Ann
    EXPECT_EQ(run(), cmOK);
    EXPECT_EQ(+betBuffer.kind, bkFixed);
    EXPECT_EQ(+betBuffer.oddsFor, 3);
    EXPECT_EQ(+betBuffer.oddsAgainst, 2);
    EXPECT_EQ(+betBuffer.flags, boSecret);
    EXPECT_EQ(+betBuffer.referee, 0);
    EXPECT_EQ(+betBuffer.number, 4);
    EXPECT_EQ(+betBuffer.nextLink, 9);
    EXPECT_EQ(stampText(betBuffer.endDate), "2026/05/02-21");
    EXPECT_EQ(stampText(betBuffer.settlementDate), "2026/05/03-09");
    // The proposition comes back as it was stored, not with a blank more per line.
    EXPECT_STREQ(betBuffer.proposition, "Sun \nor rain");
}

TEST_F(EditBetTest, CancellingAnyDialogLeavesTheBetAsItWas) {
    BetRecord pool = pastBet();
    pool.kind = bkPool;
    pool.oddsFor = 12;
    pool.oddsAgainst = 1;
    pool.totalAgainst = 2.5f;
    struct Case {
        const char* dialog;
        BetRecord bet;
        int confirmed;  // dialogs confirmed before the one cancelled
    };
    for (const Case& c : {Case{"Create a Bet", pastBet(), 0}, Case{"Fixed Odds", pastBet(), 1},
                          Case{"Select a Referee", pastBet(), 2}, Case{"Pool Size", pool, 2}}) {
        TearDown();
        freshStart();
        SetUp();
        betBuffer = c.bet;
        screen.command(cmEditBet).key(kbDown);  // the proposition changes...
        for (int i = 0; i < c.confirmed; ++i) screen.alt('o');
        expectShown(screen, c.dialog);
        screen.key(kbEsc);  // ...but the bet does not
        EXPECT_EQ(run(), cmCancel) << c.dialog;
        EXPECT_EQ(std::memcmp(&betBuffer, &c.bet, sizeof c.bet), 0) << c.dialog;
    }
}

TEST_F(EditBetTest, OnceWagersArePlacedTheKindAndOddsStayButTheRestChanges) {
    BetRecord bet = pastBet();
    bet.slotCount = 2;
    bet.slots[0] = {1, 0.0f};  // an invitation
    bet.slots[1] = {1, 5.0f};  // a wager for
    bet.totalFor = 5.0f;
    betBuffer = bet;
    screen.command(cmEditBet).key(kbTab).key(kbTab).key(kbUp);  // even odds
    screen.alt('o');
    acknowledge(screen, {"Wagers have been placed: the odds can no longer be changed."});
    screen.key(kbDown).key(kbTab).key(kbTab).type("2026/05/02-12").alt('o');
    expectShown(screen, "Fixed Odds");
    screen.type("1\n");
    acknowledge(screen, {"Wagers have been placed: the odds can no longer be changed."});
    screen.type("2\n").type("\n");
    EXPECT_EQ(run(), cmOK);
    EXPECT_EQ(+betBuffer.kind, bkFixed);
    EXPECT_EQ(+betBuffer.oddsAgainst, 2);
    EXPECT_EQ(stampText(betBuffer.endDate), "2026/05/02-12");
    EXPECT_EQ(+betBuffer.totalFor, 5.0f);
}

TEST_F(EditBetTest, InvitationsAloneLeaveTheOddsFree) {
    BetRecord bet = pastBet();
    bet.slotCount = 1;
    bet.slots[0] = {1, 0.0f};
    betBuffer = bet;
    screen.command(cmEditBet).key(kbTab).key(kbTab).key(kbUp).alt('o');
    screen.type("\n");  // the referee
    EXPECT_EQ(run(), cmOK) << dump(screen);
    EXPECT_EQ(+betBuffer.kind, bkEven);
    EXPECT_EQ(+betBuffer.oddsFor, 1);
    EXPECT_EQ(+betBuffer.oddsAgainst, 1);
    EXPECT_EQ(+betBuffer.slotCount, 1);
}

}  // namespace
