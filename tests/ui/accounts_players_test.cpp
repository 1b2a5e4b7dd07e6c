// Players / Display and Players / Edit through the application, and the player picker's modes.
#include <gtest/gtest.h>

#include "accounts/current_player.h"
#include "accounts/player_lines.h"
#include "accounts/player_picker.h"
#include "common/commands.h"
#include "common/lists.h"
#include "platform/shared_file.h"
#include "tests/ui/accounts_ui_support.h"
#include "tui/program.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

// Player Info and Edit Player Info lie at (14, 2) on the desktop, one row below the menu bar.
constexpr int kDialogX = 14;
constexpr int kDialogY = 3;

// The three players cover the cases of the privilege rules: Ann holds all five, Bob none and Cy
// only Accounts Manager. Ids follow the order in the file, so the picker's first line is Ann and
// each Down adds one to the id.
class PlayersTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        writeDataFile("wg_names.dat",
                      namesFile({playerRecord("Ann", "secret", 0x1F, 100.0f),
                                 playerRecord("Bob", "pw", 0x00, 12.5f, 7.25f),
                                 playerRecord("Cy", "cy", pvAccountsManager, 1.0f)}));
    }
    PlayerRecord stored(int id) { return recordInFile(readDataFile("wg_names.dat"), id); }
    // Expects text at a position of the dialog.
    static void expectAt(const MemoryBackend& s, int x, int y, const std::string& text) {
        EXPECT_EQ(s.find(kDialogY + y, text), kDialogX + x) << text << "\n" << dump(s);
    }
    // Another station books money for player id.
    void bookElsewhere(int id, const PlayerRecord& record) {
        // The whole record is overwritten, so the caller passes name, password and privileges
        // unchanged along with the new amounts. A failed ASSERT leaves just this function, and the
        // test goes on.
        platform::SharedFile other;
        ASSERT_TRUE(other.open(dir.file("wg_names.dat"), false));
        const std::string bytes = storedRecord(record);
        other.writeAt(playerRecordOffset(id), bytes.data(), bytes.size());
    }
};

// The password pw has two letters and shows as two asterisks; the blanks after them in the
// expected text rule out a longer mask.
TEST_F(PlayersTest, PlayerInfoForAProgramManagerShowsThePasswordMasked) {
    logIn("Ann", "secret")
        .command(cmShowPlayers)
        .key(kbDown)
        .type("\n")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Player Info"));
            expectAt(s, 4, 2, "ID#       : 1");
            expectAt(s, 4, 3, "Name      : Bob");
            expectAt(s, 4, 4, "Password  : **  ");
            expectAt(s, 4, 6, "Privilege:");
            // No privilege: the free funds follow on the next row.
            expectAt(s, 4, 7, "Free funds: $12.50   ");
            expectAt(s, 4, 9, "Staked    : $7.25");
            expectAt(s, 20, 17, " OK ");
        });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

// Without the password line the rest moves up one row: Privilege stands on row 5 instead of 6.
// Ann's five privileges fill rows 5 to 9, the first beside the heading; a blank row follows, which
// is absent for a player with none, and Staked comes two rows below the free funds.
TEST_F(PlayersTest, PlayerInfoForOthersHasNoPasswordLine) {
    logIn("Bob", "pw").command(cmShowPlayers).type("\n").check([](const MemoryBackend& s) {
        EXPECT_FALSE(shows(s, "Password  :")) << dump(s);
        expectAt(s, 4, 2, "ID#       : 0");
        expectAt(s, 4, 3, "Name      : Ann");
        expectAt(s, 4, 5, "Privilege:  Program Manager");
        expectAt(s, 16, 6, "Accounts Manager");
        expectAt(s, 16, 7, "Referee");
        expectAt(s, 16, 8, "Create Categories");
        expectAt(s, 16, 9, "Create Bets");
        expectAt(s, 4, 11, "Free funds: $100.00");
        expectAt(s, 4, 13, "Staked    : $0.00");
    });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(PlayersTest, EditWithoutProgramManagerHidesThePasswordAndKeepsIt) {
    // Cy, an Accounts Manager, sets Ann's free funds to text that is no number.
    logIn("Cy", "cy")
        .command(cmEditPlayers)
        .type("\n")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Edit Player Info")) << dump(s);
            expectAt(s, 5, 4, "Password  :");  // labels draw from their second column
            EXPECT_FALSE(shows(s, "******"));
            expectAt(s, 9, 7, "[X] Create Bets");
            expectAt(s, 9, 11, "[X] Program Manager");
        })
        .key(kbTab)  // the hidden password line is passed over
        .key(kbTab)
        .type("abc\n");
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    const PlayerRecord ann = stored(0);
    EXPECT_FLOAT_EQ(+ann.freeFunds, 0.0f);
    // The hidden line has nothing to give back, so the stored password must be left alone and not
    // overwritten with an empty one.
    EXPECT_EQ(std::string(ann.password, ann.passwordLength), "secret");
    EXPECT_EQ(+ann.privileges, 0x1F);
}

TEST_F(PlayersTest, OnlyAProgramManagerGrantsOrRevokesProgramManager) {
    // Cy, an Accounts Manager only, edits in the picker's order (it opens where he left it).
    const struct {
        const char* what;
        int id;  // also the picker's moves down
        bool byClick;
        const char* shown;
        uint16_t stored;
    } cases[] = {
        {"revoking Ann's with Alt-P", 0, false, "[X] Program Manager", 0x1F},
        {"granting his own with a click", 2, true, "[ ] Program Manager", pvAccountsManager},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logIn("Cy", "cy").command(cmEditPlayers);
        // Moves count from the item chosen in the case before: after Ann at 0, two Downs reach Cy.
        // With the cases swapped, making no move would leave the picker on Cy where Ann is meant.
        for (int i = 0; i < c.id; ++i) screen.key(kbDown);
        screen.type("\n");
        if (c.byClick) {
            screen.click(kDialogX + 11, kDialogY + 11);
        } else {
            screen.alt('p');
        }
        screen
            .check([&c](const MemoryBackend& s) {
                expectAt(s, 9, 11, c.shown);
                // Column 13 is the first letter of both captions, four columns after the bracket
                // that opens the box, so the attributes compared belong to like characters.
                EXPECT_NE(s.attrAt(kDialogX + 13, kDialogY + 11),
                          s.attrAt(kDialogX + 13, kDialogY + 9))
                    << "drawn unlike the Referee box, as disabled";
            })
            .key(kbEnter);
        ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
        EXPECT_EQ(+stored(c.id).privileges, c.stored);
        // Gives the next case an empty script and screen but keeps the names file, which
        // freshStart would delete.
        screen = MemoryBackend(80, 25);
    }
}

// The other station moves 10.00 of Bob's from free to staked: 12.50 and 7.25 become 2.50 and
// 17.25. The dialog still shows the old amounts, so saving all its fields would undo the wager; an
// amount that was not edited has to keep its value from the file.
TEST_F(PlayersTest, EditingAPlayersPrivilegeKeepsMoneyBookedMeanwhile) {
    logIn("Ann", "secret")
        .command(cmEditPlayers)
        .key(kbDown)
        .type("\n")
        .check([this](const MemoryBackend& s) {
            expectAt(s, 18, 4, " **");
            bookElsewhere(1, playerRecord("Bob", "pw", 0x00, 2.5f, 17.25f));
        })
        .alt('r')  // ticks Referee
        .type("\n");
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    const PlayerRecord bob = stored(1);
    EXPECT_EQ(+bob.privileges, pvReferee);
    EXPECT_FLOAT_EQ(+bob.freeFunds, 2.5f);
    EXPECT_FLOAT_EQ(+bob.staked, 17.25f);
}

TEST_F(PlayersTest, EditingOnesOwnAccountShowsTheMoneyAtOnceAndPrivilegesAtTheNextLogin) {
    logIn("Ann", "secret")
        .command(cmEditPlayers)
        .type("\n")
        .alt('a')  // unticks Accounts Manager
        .key(kbTab)
        .type("50\n")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Amount Available : $   50.00")) << dump(s);
            EXPECT_TRUE(TView::commandEnabled(cmEditPlayers));
        });
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    // CurrentPlayer is global and outlives the application, so it can be read here. The amount is
    // held twice, in the session and in its copy of the record, and both must follow the edit.
    EXPECT_FLOAT_EQ(CurrentPlayer.freeFunds, 50.0f);
    EXPECT_FLOAT_EQ(+CurrentPlayer.record.freeFunds, 50.0f);
    EXPECT_EQ(CurrentPlayer.privileges, 0xFFFF);
    EXPECT_EQ(+stored(0).privileges, 0x1F & ~pvAccountsManager);
}

TEST_F(PlayersTest, MoneyTheFieldCannotShowAgainIsRefusedAndTheRestTakenToTheCent) {
    const std::vector<uint8_t> before = readDataFile("wg_names.dat");
    // Builds one check per field. The inner lambda runs later, during runApp, so it takes field by
    // value; before can be a reference as it lives until the test ends.
    const auto refused = [this, &before](const char* field) {
        return [this, &before, field](const MemoryBackend& s) {
            // "... must lie between -9,999.99 and 99,999.99.", wrapped.
            EXPECT_TRUE(shows(s, std::string(field) + " must lie between")) << dump(s);
            EXPECT_TRUE(shows(s, "-9,999.99")) << dump(s);
            EXPECT_TRUE(shows(s, "and 99,999.99.")) << dump(s);
            EXPECT_EQ(readDataFile("wg_names.dat"), before) << "nothing stored";
        };
    };
    // Ann sees the password line, so it takes three Tabs from the name to the free funds, one more
    // than for Cy above. 1e39 is beyond the range of a float and 100000 just past the upper limit.
    // Both refusals leave the dialog open, and the 12.345 entered between them is kept until the
    // last Enter saves everything.
    logIn("Ann", "secret")
        .command(cmEditPlayers)
        .key(kbDown)
        .type("\n")
        .key(kbTab)
        .key(kbTab)
        .key(kbTab)
        .type("1e39\n")
        .check(refused("Free funds"))
        .type("\n")  // the message's OK: the dialog stays open on the free funds
        .type("12.345")
        .key(kbTab)
        .type("100000\n")
        .check(refused("Staked"))
        .type("\n")
        .type("0.004\n");
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    // 12.345 is rounded to 12.35 and 0.004 to 0.00; EXPECT_FLOAT_EQ allows only a few units in the
    // last place, so unrounded values would fail.
    EXPECT_FLOAT_EQ(+stored(1).freeFunds, 12.35f);
    EXPECT_FLOAT_EQ(+stored(1).staked, 0.0f);
}

// The picker's lines are a copy made at login: Bob's stays in the list after his name is gone from
// the file, until cmLogin builds the lines again.
TEST_F(PlayersTest, ANameEditedToEmptyLeavesThePickerAtTheNextLogin) {
    // Bob's name line emptied: Ann edits it away, and Bob can no longer log in.
    logIn("Ann", "secret")
        .command(cmEditPlayers)
        .key(kbDown)
        .type("\n")
        .key(kbEnd)
        .type("\b\b\b\n")
        .command(cmShowPlayers)
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, " Bob ")) << "lines are built at login\n" << dump(s);
        })
        .type("\x1b")
        .command(cmLogin)
        .type("Ann\nsecret\n")
        .command(cmShowPlayers)
        .check([](const MemoryBackend& s) { EXPECT_FALSE(shows(s, " Bob ")) << dump(s); });
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    // The record keeps its place with an empty name; had it been taken out, Cy's would be read
    // here.
    EXPECT_EQ(stored(1).name[0], '\0');

    screen.type("Bob\n").check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "This appears to be your first time.")) << dump(s);
    });
    EXPECT_EQ(runApp(), 0);
}

class PickerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The lists must exist before lines are added. No names file is needed, since the lines
        // are made directly, with ids equal to their positions.
        createLists();
        addPlayerLine(0, playerRecord("Ann", "", 0x1F));
        addPlayerLine(1, playerRecord("Bob", "", pvCreateBets));
        addPlayerLine(2, playerRecord("Cy", "", pvReferee));
    }
    uint16_t pick(PickerMode mode, const char* title) {
        // Each call has its own application, while pickedLine and lastPickedIndex are global and
        // carry over to the next.
        TApplication app(&screen);
        return pickPlayer(mode, title);
    }
};

TEST_F(PickerTest, TheRefereePickerRefusesANonReferee) {
    // The refused choice leaves the picker on Bob, so one more Down reaches Cy; starting again at
    // the top it would reach Bob a second time.
    screen.key(kbDown)
        .type("\n")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Not a referee!  Choose again....")) << dump(s);
        })
        .type("\n")
        .check([](const MemoryBackend& s) { EXPECT_TRUE(shows(s, "Select a Referee")); })
        .key(kbDown)
        .type("\n");
    EXPECT_EQ(pick(pkReferee, "Select a Referee"), cmOK);
    EXPECT_EQ(playerIdOfLine(pickedLine), 2);
    EXPECT_EQ(lastPickedIndex, 2);

    // Cancel at any time; the choice made before stays.
    screen.type("\x1b");
    EXPECT_EQ(pick(pkReferee, "Select a Referee"), cmCancel);
    EXPECT_EQ(lastPickedIndex, 2);
}

TEST_F(PickerTest, ThePickerOpensOnTheItemChosenLastInAnyMode) {
    screen.key(kbDown).key(kbDown).type("\n");
    ASSERT_EQ(pick(pkAccount, "Player Data"), cmOK);
    screen.type("\n");
    ASSERT_EQ(pick(pkReferee, "Select a Referee"), cmOK);
    EXPECT_EQ(playerIdOfLine(pickedLine), 2);
}

TEST_F(PickerTest, TheRememberedPlayerIsScrolledIntoView) {
    for (int id = 3; id < 26; ++id) {
        addPlayerLine(id, playerRecord(("Player " + std::to_string(id)).c_str(), "", 0));
    }
    lastPickedIndex = 25;  // the last line, below the ten rows the list shows
    const std::string last = std::string(playerList->at(25)).substr(0, 10);
    screen.check([&](const MemoryBackend& s) { EXPECT_TRUE(shows(s, last)) << dump(s); })
        .type("\n");
    ASSERT_EQ(pick(pkAccount, "Player Data"), cmOK);
    EXPECT_EQ(std::string(pickedLine).substr(0, 10), last);
    EXPECT_EQ(lastPickedIndex, 25);
}

// A line holds 27 characters of name and then a mark per privilege, so with the list starting at
// column 18 the marks begin at 45. The account picker shows five, 45 to 49, and each caption's
// corner stands over its mark: Create Bet over 49, where Bob's only X is. The referee picker stops
// at 47, after three marks, and the invitation picker shows none.
TEST_F(PickerTest, TheModesShowTheirCaptionsAndMarks) {
    // The dialog's column 0 is screen column 16, its row 0 screen row 2.
    screen.check([](const MemoryBackend& s) {
        EXPECT_EQ(s.find(3, "Create Bet\xC4"), 25) << dump(s);
        EXPECT_EQ(s.charAt(49, 3), 0xBF);
        EXPECT_EQ(s.charAt(48, 4), 0xBF);  // Create Category
        EXPECT_EQ(s.charAt(45, 7), 0xBF);  // ProgramManager
        EXPECT_EQ(s.charAt(49, 7), 0xB3);
        EXPECT_EQ(s.find(8, "Ann" + std::string(24, ' ') + "XXXXX"), 18);
        EXPECT_EQ(s.find(9, "Bob" + std::string(24, ' ') + "    X"), 18);
    });
    pick(pkAccount, "Player Data");

    screen.check([](const MemoryBackend& s) {
        EXPECT_EQ(s.find(3, "Referees\xC4"), 25) << dump(s);
        // 23 columns: the corners stand, the verticals of the missing columns are cut.
        EXPECT_EQ(s.charAt(47, 3), 0xBF);
        EXPECT_EQ(s.charAt(45, 5), 0xBF);  // ProgramManager
        EXPECT_EQ(s.charAt(47, 5), 0xB3);
        EXPECT_EQ(s.find(6, "Ann" + std::string(24, ' ') + "XXX"), 18);
        EXPECT_NE(s.charAt(48, 6), 'X');  // the list shows 30 characters
        EXPECT_FALSE(shows(s, "Create Bet"));
    });
    pick(pkReferee, "Select a Referee");

    screen.check([](const MemoryBackend& s) {
        EXPECT_EQ(s.find(4, "Send invitations to:"), 25) << dump(s);
        EXPECT_EQ(s.find(6, "Ann" + std::string(24, ' ')), 18);
        EXPECT_NE(s.charAt(45, 6), 'X');
        EXPECT_FALSE(shows(s, "Referees"));
    });
    pick(pkInvitation, "Invitations");
}

}  // namespace
