// The login through the real application: account opening, name and password rules, the
// panel and commands it sets, and every way it ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "accounts/current_player.h"
#include "accounts/login.h"
#include "accounts/names_file.h"
#include "accounts/ui_support.h"
#include "bets/bet_file.h"
#include "common/commands.h"
#include "common/lists.h"
#include "common/panel_texts.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/ui/stopped_station.h"
#include "tui/dialog.h"
#include "tui/program.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

// Plays whole logins against data files in a scratch directory. A test lays down the files it
// needs, queues keys and checks on screen, and only then calls runApp(), which works through that
// script; afterwards it compares the exit status, CurrentPlayer and the bytes left on file. The
// files outlast a run, so a test that calls runApp() several times sees each login start from what
// the previous one stored. The two helpers here write a names file and build a check for a list of
// texts.
class LoginTest : public AppTest {
protected:
    // A count other than the default lets a test write a header that disagrees with the records
    // under it, as the damaged names file test does with 2, 300 and 65535 over a single record.
    void withAccounts(const std::vector<PlayerRecord>& records, int count = -1) {
        writeDataFile("wg_names.dat", namesFile(records, count));
    }
    // The returned function runs later, when the script reaches it, so it holds its own copy of
    // texts; a reference would outlive the argument. EXPECT rather than ASSERT lets one pass
    // report every text that is absent, each with a dump of the screen.
    std::function<void(const MemoryBackend&)> expectShown(std::vector<std::string> texts) {
        return [texts](const MemoryBackend& s) {
            for (const std::string& t : texts) EXPECT_TRUE(shows(s, t)) << t << "\n" << dump(s);
        };
    }
};

TEST_F(LoginTest, AFreshDirectoryOpensTheFirstAccountWithEveryPrivilege) {
    screen.type("Ann Smith\n")
        .check(expectShown({"Ann Smith", "Yours will be the first account",
                            "and you will be the program manager.",
                            "Shall we open an account in your name?"}))
        .check([](const MemoryBackend& s) {
            // The two greetings exclude each other: the first account gets the manager wording, a
            // later new name gets this one. The next test checks the reverse.
            EXPECT_FALSE(shows(s, "This appears to be your first time."));
        })
        .type("\n")
        .check(expectShown({"New Account", "Please enter a password:"}))
        .type("secret")
        .check(expectShown({"******"}))
        .type("\n")
        .check(expectShown({"RE-ENTER TO CONFIRM"}))
        .type("secret\n")
        .check(expectShown({"ACCOUNT INFO for #0    Ann Smith", "$  100.00", "# Players    :1",
                            "# Categories :0", "# Outcomes   :0"}))
        .check([](const MemoryBackend&) {
            // Checked from within the script, so the commands are seen as they stand while the
            // application runs with Ann logged in.
            EXPECT_TRUE(TView::commandEnabled(cmEditPlayers));
            EXPECT_TRUE(TView::commandEnabled(cmConfigure));
            EXPECT_TRUE(TView::commandEnabled(cmCreateBet));
        });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);

    EXPECT_EQ(CurrentPlayer.id, 0);
    EXPECT_STREQ(CurrentPlayer.name, "Ann Smith");
    EXPECT_EQ(CurrentPlayer.privileges, 0xFFFF);
    EXPECT_FLOAT_EQ(CurrentPlayer.freeFunds, 100.0f);
    const std::vector<uint8_t> names = readDataFile("wg_names.dat");
    // A two-byte count and one 50-byte record make 52. The count is stored low byte first, so one
    // account reads as 1, 0.
    ASSERT_EQ(names.size(), 52u);
    EXPECT_EQ(names[0], 1);
    EXPECT_EQ(names[1], 0);
    const PlayerRecord stored = recordInFile(names, 0);
    EXPECT_STREQ(stored.name, "Ann Smith");
    EXPECT_EQ(stored.passwordLength, 6);
    EXPECT_EQ(std::string(stored.password, 6), "secret");
    EXPECT_EQ(+stored.privileges, 0xFFFF);
    // Opening the first account also leaves a bet file holding just its header record, all zeros,
    // which agrees with the panel's 0 categories and 0 outcomes.
    EXPECT_EQ(readDataFile("wg_bets.dat"), std::vector<uint8_t>(kBetRecordSize, 0));
    loadSetup();
    // The template for later accounts is 0xFFFF without the bits 0x08 and 0x10. The next test logs
    // in an account made from it and finds cmEditPlayers and cmConfigure disabled but cmCreateBet
    // enabled.
    EXPECT_EQ(setupRecord.newAccountPrivileges, 0xFFE7);
}

// Four runs on one directory: Ann opens account 0, Bob opens account 1, then each logs in again
// from the stored records. Each run is asserted, because the next one depends on the files it
// leaves.
TEST_F(LoginTest, ASecondUserTakesTheTemplateAndBothLogInAgain) {
    openFirstAccount("Ann Smith", "secret");
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);

    screen.type("Bob\n")
        .check(expectShown(
            {"This appears to be your first time.", "Shall we open an account in your name?"}))
        .check([](const MemoryBackend& s) {
            EXPECT_FALSE(shows(s, "Yours will be the first account"));
        })
        .type("\n")
        .type("pw\n")
        .type("pw\n")
        .check(expectShown({"ACCOUNT INFO for #1    Bob", "# Players    :2"}))
        .check([](const MemoryBackend&) {
            EXPECT_FALSE(TView::commandEnabled(cmEditPlayers));
            EXPECT_FALSE(TView::commandEnabled(cmConfigure));
            EXPECT_TRUE(TView::commandEnabled(cmCreateBet));
        });
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(CurrentPlayer.id, 1);
    EXPECT_EQ(CurrentPlayer.privileges, 0xFFE7);
    EXPECT_EQ(+recordInFile(readDataFile("wg_names.dat"), 1).privileges, 0xFFE7);

    // Account 0 logs in by a prefix of its name in other case, with its password in capitals,
    // and is told it is the manager.
    screen.type("aN\n")
        .check(expectShown({"Ann Smith", "*** MANAGER ***", "Please enter your password:"}))
        .type("SECRET\n")
        .check(expectShown({"ACCOUNT INFO for #0    Ann Smith"}));
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(CurrentPlayer.id, 0);
    EXPECT_EQ(CurrentPlayer.privileges, 0xFFFF);

    // What is typed may go on past the stored password: "pw and more" opens the account whose
    // password is "pw". Too short an entry fails, as the WrongPassword case below shows with
    // "secre" for "secret".
    screen.type("bob\n")
        .check([](const MemoryBackend& s) { EXPECT_FALSE(shows(s, "*** MANAGER ***")); })
        .type("pw and more\n");
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(CurrentPlayer.id, 1);
    EXPECT_STREQ(CurrentPlayer.name, "Bob");
}

TEST_F(LoginTest, AnAccountOpeningThatWaitsForAStoppedStationIsAbandoned) {
    withAccounts({playerRecord("Ann", "a", 0x1F)});
    writeDataFile("wg_bets.dat", std::string(kBetRecordSize, '\0'));
    writeDataFile("wg_setup.dat", setupFile(0x07, false));
    const std::vector<uint8_t> names = readDataFile("wg_names.dat");
    const std::vector<uint8_t> setup = readDataFile("wg_setup.dat");
    // The names header is free; the setup record, saved before the account is written, is not.
    StoppedStation other(dir.file("wg_setup.dat"), 0, kSetupRecordSize);
    // The keys give the name, accept the offer with a bare Enter and enter the password twice.
    // That brings the opening to the locked setup record, where Esc gives up the wait.
    screen.type("Bob\n\npw\npw\n")
        .key(kbEsc)
        .check(expectShown({"The action was abandoned: another", "station holds the data."}))
        .type("\n");
    EXPECT_EQ(runApp(), 0);
    // Both files must match their earlier bytes exactly: an opening given up halfway may leave
    // neither a raised count nor a changed setup record.
    EXPECT_EQ(readDataFile("wg_names.dat"), names);
    EXPECT_EQ(readDataFile("wg_setup.dat"), setup);
    platform::SharedFile station;
    ASSERT_TRUE(station.open(dir.file("wg_names.dat"), false));
    EXPECT_EQ(station.tryLock(0, 2), platform::LockResult::granted) << "the header is released";
}

// The name is looked up again after the passwords are entered. The "mine" typed for a new account
// is therefore dropped, and the login asks for the password of the Zoe who is now on file.
TEST_F(LoginTest, AnAccountOpenedElsewhereUnderTheSameNameMeanwhileIsLoggedInto) {
    withAccounts({playerRecord("Ann", "a", 0x1F)});
    writeDataFile("wg_setup.dat", setupFile(0x07, false));
    screen.type("Zoe\n")
        .check([this](const MemoryBackend&) {
            // Another station opens Zoe's account while this one asks whether to open it.
            platform::SharedFile other;
            ASSERT_TRUE(other.open(dir.file("wg_names.dat"), false));
            const std::string record = storedRecord(playerRecord("Zoe", "theirs", 0x07));
            // The record goes in before the count that covers it, since a count larger than the
            // records present makes the names file damaged. With one account on file the new
            // record starts at byte 52.
            ASSERT_EQ(other.writeAt(playerRecordOffset(1), record.data(), record.size()), 50);
            ASSERT_EQ(other.writeAt(0, "\x02\x00", 2), 2);
        })
        .type("\nmine\nmine\n")
        .check(expectShown({"Zoe", "Please enter your password:"}))
        .type("theirs\n")
        .check(expectShown({"ACCOUNT INFO for #1    Zoe", "# Players    :2"}));
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(CurrentPlayer.id, 1);
    const std::vector<uint8_t> names = readDataFile("wg_names.dat");
    // The offset of a third record is the size of a file with two: 2 + 2 * 50 = 102 bytes.
    EXPECT_EQ(names.size(), playerRecordOffset(2)) << "no second account under the name";
    EXPECT_EQ(names[0], 2);
}

TEST_F(LoginTest, AccountZeroHoldsEveryPrivilegeWhateverItsRecordSays) {
    withAccounts({playerRecord("Ann", "a", 0x00)});
    logIn("Ann", "a").check([](const MemoryBackend&) {
        EXPECT_TRUE(TView::commandEnabled(cmEditPlayers));
        EXPECT_TRUE(TView::commandEnabled(cmConfigure));
        EXPECT_TRUE(TView::commandEnabled(cmCreateBet));
    });
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(CurrentPlayer.privileges, 0xFFFF);
}

// "ann" begins both "Ann Smith" and "Anna", and the earlier record wins, giving account 1. Record
// 0 comes before both, but its empty name must not count as a match.
TEST_F(LoginTest, NamesMatchInFileOrderAndNeverAnEmptyName) {
    withAccounts({playerRecord("", "", 0x1F), playerRecord("Ann Smith", "a", 0x01),
                  playerRecord("Anna", "b", 0x01)});
    logIn("ann", "a").check(expectShown({"ACCOUNT INFO for #1    Ann Smith"}));
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(CurrentPlayer.id, 1);
    // The emptied account 0 has no player line.
    EXPECT_EQ(playerList->count(), 2);

    // A name longer than the stored one offers an account of its own.
    screen.type("Ann Smithers\n").check(expectShown({"This appears to be your first time."}));
    EXPECT_EQ(runApp(), 0);
}

TEST_F(LoginTest, ANameOfBlanksOnlyIsAnEmptyName) {
    // In a fresh directory a name that counts would open the names file and offer the first
    // account; blanks end the program before either.
    screen.type("   \n");
    EXPECT_EQ(runApp(), 0) << dump(screen);
    EXPECT_FALSE(shows(screen, "first account")) << dump(screen);
    EXPECT_FALSE(std::filesystem::exists(dir.file("wg_names.dat")));
}

// One way to end the login: what names the test, withAnn puts an account on file first, disallow
// goes into the setup file, typed is the keys, and pressNo adds Alt-N after them. An empty shown
// means that no text is checked.
struct EndCase {
    const char* what;
    bool withAnn;
    bool disallow;
    const char* typed;
    bool pressNo;
    std::vector<std::string> shown;
};

class LoginEndTest : public LoginTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LoginEndTest, EndsWithStatus0AndWritesNothing) {
    const EndCase& c = GetParam();
    if (c.withAnn) withAccounts({playerRecord("Ann Smith", "secret", 0x1F)});
    writeDataFile("wg_setup.dat", setupFile(0x07, c.disallow));
    const std::vector<uint8_t> before = readDataFile("wg_names.dat");
    screen.type(c.typed);
    if (c.pressNo) screen.alt('n');
    if (!c.shown.empty()) screen.check(expectShown(c.shown));
    EXPECT_EQ(runApp(), 0) << dump(screen);
    const std::vector<uint8_t> after = readDataFile("wg_names.dat");
    // Without Ann no names file is written beforehand, and the run leaves one that is only a
    // two-byte count of 0. With Ann the file must stay as it was, byte for byte.
    EXPECT_EQ(after, (c.withAnn ? before : std::vector<uint8_t>{0, 0}));
}

// In the typed strings \x1b is Esc, and an empty line after "Bob" accepts the offer of an account.
// The confirmation of a new password is compared with case, so "PW" does not confirm "pw",
// although a login accepts a password in capitals. The what texts become test names, so they must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, LoginEndTest,
    ::testing::Values(
        EndCase{"LoginCancelled", true, false, "\x1b", false, {}},
        EndCase{"EmptyName", true, false, "\n", false, {}},
        EndCase{"WrongPassword", true, false, "Ann\nsecre\n", false, {"Sorry, wrong password..."}},
        EndCase{"PasswordCancelled", true, false, "Ann\n\x1b", false, {}},
        EndCase{"NoAccountAllowed",
                true,
                true,
                "Bob\n",
                false,
                {"There is no account under this name.", "Please notify Ann Smith",
                 "to open an account."}},
        EndCase{"FirstTimeAnsweredNo", false, false, "Bob\n", true, {}},
        EndCase{"NewAccountCancelled", false, false, "Bob\n\n\x1b", false, {}},
        EndCase{"EmptyNewPassword", false, false, "Bob\n\n\n", false, {}},
        EndCase{"ConfirmationInOtherCase",
                false,
                false,
                "Bob\n\npw\nPW\n",
                false,
                {"Password not confirmed."}}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });

// The setup file's ban on new accounts holds even when there is no account yet, so the offer of a
// first account does not appear. With no account 0 to name, the dialog falls back on the title,
// where the NoAccountAllowed case shows "Ann Smith".
TEST_F(LoginTest, WithNoAccountAtAllTheNoAccountDialogNamesTheProgramManager) {
    writeDataFile("wg_setup.dat", setupFile(0xFFFF, true));
    screen.type("Bob\n").check(expectShown({"Please notify the Program Manager"}));
    EXPECT_EQ(runApp(), 0) << dump(screen);
}

// The records fill ids 0 to kMaxPlayers - 1. Their names all begin with "P", so "Late" matches
// none and goes through the whole opening. The refusal comes only after both passwords, and must
// still leave the names and setup files untouched.
TEST_F(LoginTest, The257thAccountIsRefused) {
    std::vector<PlayerRecord> records;
    for (int i = 0; i < kMaxPlayers; ++i) {
        records.push_back(playerRecord(("P" + std::to_string(i)).c_str(), "", 0));
    }
    withAccounts(records);
    writeDataFile("wg_setup.dat", setupFile(0x07, false));
    const std::vector<uint8_t> names = readDataFile("wg_names.dat");
    const std::vector<uint8_t> setup = readDataFile("wg_setup.dat");
    screen.type("Late\n\npw\npw\n").check(expectShown({"No more accounts can be opened."}));
    EXPECT_EQ(runApp(), 0) << dump(screen);
    EXPECT_EQ(readDataFile("wg_names.dat"), names);
    EXPECT_EQ(readDataFile("wg_setup.dat"), setup);
}

class UnusableFileTest : public LoginTest, public ::testing::WithParamInterface<const char*> {};

// Two messages come in turn, first that the path is not a regular file, then that it could not be
// opened or created; Enter dismisses the first, and the run ends with 254.
TEST_P(UnusableFileTest, EndsWithStatus254NamingTheFile) {
    std::filesystem::create_directory(dir.file(GetParam()));  // a directory opens as no file
    screen.type("Ann\n")
        .check(expectShown({"not a regular file.", GetParam()}))
        .type("\n")
        .check(expectShown({"Unable to open or create", GetParam()}));
    EXPECT_EQ(runApp(), 254) << dump(screen);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, UnusableFileTest,
                         ::testing::Values("wg_bets.dat", "wg_names.dat"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // A test name may not contain a dot, so four characters after "wg_"
                             // are taken: "wg_bets.dat" gives "bets" and "wg_names.dat" gives
                             // "name".
                             return std::string(info.param).substr(3, 4);
                         });

TEST_F(LoginTest, ALoginDialogThatCannotBeCreatedEndsWithStatus254) {
    // Stands in for a dialog whose construction failed, which Turbo Vision reports through
    // valid(). checkLoginDialog must answer the false by throwing ProgramExit with 254; returning
    // at all is the failure.
    class RefusedDialog : public TDialog {
    public:
        RefusedDialog() : TDialog(TRect(0, 0, 10, 5), "x") {}
        bool valid(uint16_t) override { return false; }
    };
    TApplication app(&screen);
    try {
        checkLoginDialog(new RefusedDialog);
        ADD_FAILURE() << "the program went on";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 254);
    }
}

// One record is on file each time. The counts are one too many, one beyond the 256 accounts
// allowed, and the largest that two bytes hold.
TEST_F(LoginTest, ANamesFileCountingMoreThanItHoldsIsNamedAndLeftAlone) {
    // Trusted, such a count would make every name new (65535) or refuse every account (300),
    // or read a missing record as an empty name and open an account beyond it.
    for (int count : {2, 300, 65535}) {
        // The three passes share the same lines, so the trace tells which count a failure belongs
        // to.
        SCOPED_TRACE(count);
        freshStart();
        withAccounts({playerRecord("Ann", "a", 0x1F)}, count);
        const std::vector<uint8_t> names = readDataFile("wg_names.dat");
        screen.type("Ann\n")
            .check(expectShown({"The names file", "wg_names.dat", "damaged."}))
            .type("\n");
        EXPECT_EQ(runApp(), 254) << dump(screen);
        EXPECT_EQ(readDataFile("wg_names.dat"), names);
    }
}

// Two runs over the same five-byte setup file: in the first an unknown name is turned away, in the
// second Ann logs in and opens System Configuration.
TEST_F(LoginTest, ASetupFileShorterThanItsRecordIsNamedAndNeverWritten) {
    withAccounts({playerRecord("Ann", "a", 0x1F), playerRecord("Bob", "b", 0x07)});
    writeDataFile("wg_setup.dat", "short");
    // At the start; a new name then finds no account to open, since opening one writes the
    // setup file.
    screen.check(expectShown({"The setup file", "wg_setup.dat", "damaged."}))
        .type("\n")
        .type("Zed\n")
        .check(expectShown({"There is no account under this name."}))
        .type("\n");
    EXPECT_EQ(runApp(), 0) << dump(screen);
    // Existing accounts play on; System Configuration says so again and writes nothing.
    freshStart();
    withAccounts({playerRecord("Ann", "a", 0x1F), playerRecord("Bob", "b", 0x07)});
    writeDataFile("wg_setup.dat", "short");
    // Dismisses the message about the damaged file that appears at the start; without it the keys
    // of logIn would go to that message.
    screen.type("\n");
    logIn("Ann", "a")
        .alt('s')
        .type("f")
        .check(expectShown({"The setup file", "wg_setup.dat", "damaged."}))
        .type("\n")
        .alt('x');
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(readDataFile("wg_setup.dat"), (std::vector<uint8_t>{'s', 'h', 'o', 'r', 't'}));
    EXPECT_EQ(readDataFile("wg_names.dat").size(), playerRecordOffset(2));
}

TEST_F(LoginTest, TheBetFileHeaderAndTheCategoriesAreLoaded) {
    withAccounts({playerRecord("Ann", "a", 0x1F)});
    BetFileHeader header{};
    header.categoryCount = 2;
    header.unsettledCount = 5;
    uint8_t bytes[kBetRecordSize];
    encodeBetFileHeader(header, bytes);
    writeDataFile("wg_bets.dat", std::string(reinterpret_cast<char*>(bytes), kBetRecordSize));
    // The lengths are passed because each 30-byte line holds a zero byte, at which a plain C
    // string would end.
    writeDataFile("wg_cats.dat", std::string("Soccer                     0\0\n", 30) +
                                     std::string("Chess                      1\0\n", 30));
    logIn("Ann", "a").check(expectShown({"# Categories :2", "# Outcomes   :5"}));
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    ASSERT_EQ(categoryList->count(), 2);
    // Chess is second in the file but first in the list, so positions in categoryList do not
    // follow the file.
    EXPECT_EQ(std::string(categoryList->at(0)).substr(0, 5), "Chess");
}

// Esc at a login opened by cmLogin does not return to Ann's session: the run ends with status 0,
// as when the first login is cancelled.
TEST_F(LoginTest, CancellingALaterLoginEndsTheProgram) {
    withAccounts({playerRecord("Ann", "a", 0x1F)});
    logIn("Ann", "a").command(cmLogin).type("\x1b");
    EXPECT_EQ(runApp(), 0) << dump(screen);
}

}  // namespace
