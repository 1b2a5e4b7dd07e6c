// The password line's kept characters, and Change password through the application.
#include <gtest/gtest.h>

#include "accounts/current_player.h"
#include "accounts/password.h"
#include "common/commands.h"
#include "platform/shared_file.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/ui/stopped_station.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/program.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

class PasswordLineTest : public AppTest {
protected:
    // Runs a dialog with an OK button listed first and a password line, the line focused, on
    // the keys scripted so far and a final Enter.
    void run() {
        // Enter presses OK, the default button, although the password line has the focus, and so
        // ends execView.
        screen.type("\n");
        TApplication app(&screen);
        auto* d = new TDialog(TRect(20, 10, 58, 22), "Test");
        d->insert(new TButton(TRect(14, 9, 20, 11), "~O~K", cmOK, bfDefault));
        line = new TPasswordLine(TRect(10, 5, 26, 6), 13);
        d->insert(line);
        line->select();
        // The typed characters are kept outside the line, so those of an earlier test would
        // otherwise stand in front of the new ones.
        clearPasswordBuffer();
        app.execView(d);
        // Copied before destroy(), since the line goes with its dialog; after run() the member
        // line must not be followed.
        shownText = line->text();
        destroy(d);
    }
    TPasswordLine* line = nullptr;
    std::string shownText;
};

TEST_F(PasswordLineTest, KeepsWhatIsTypedAndShowsAsterisks) {
    screen.type("abcde");
    run();
    EXPECT_EQ(enteredPassword(), "abcde");
    EXPECT_EQ(shownText, "*****");
}

TEST_F(PasswordLineTest, BackspaceTakesBackTheLastCharacter) {
    screen.type("abcdef\b");
    run();
    EXPECT_EQ(enteredPassword(), "abcde");
    EXPECT_EQ(shownText, "*****");
}

TEST_F(PasswordLineTest, ControlKeysAddNothing) {
    // Tab and Shift-Tab cancel out, so the focus is back on the line when c arrives; neither
    // leaves a character behind.
    screen.type("ab").key(kbTab).key(kbShiftTab).type("c");
    run();
    EXPECT_EQ(enteredPassword(), "abc");
}

TEST_F(PasswordLineTest, CodesFrom128To255EnterLikeAnyOther) {
    screen.event(TEvent::key(0x80, 0x80)).event(TEvent::key(0xFF, 0xFF)).type("z");
    run();
    // The z also ends the escape \xFF: a hex digit in its place would be read as part of it.
    EXPECT_EQ(enteredPassword(), "\x80\xFFz");
    EXPECT_EQ(shownText, "***");
}

TEST_F(PasswordLineTest, AThirteenthCharacterIsIgnored) {
    // Thirteen letters, a to m. The line is made with the limit 13 yet keeps twelve, the size of
    // the password field in the player record.
    screen.type("abcdefghijklm");
    run();
    EXPECT_EQ(enteredPassword(), "abcdefghijkl");
    EXPECT_EQ(shownText, std::string(12, '*'));
}

TEST_F(PasswordLineTest, MovingTheCursorStillAppendsTheCharacter) {
    TPoint cursor;
    // Home puts the cursor before the first asterisk, at column 31; the x moves it to 32, but the
    // buffer grows at its end, giving abx and not xab. Row 16 is the desktop's 1 plus the dialog's
    // 10 plus the line's 5.
    screen.type("ab").key(kbHome).type("x").check(
        [&](const MemoryBackend& s) { cursor = s.cursorPos; });
    run();
    EXPECT_EQ(enteredPassword(), "abx");
    EXPECT_EQ(shownText, "***");
    // The asterisk went in at the cursor: the line's text starts at screen column 31.
    EXPECT_EQ(cursor, (TPoint{32, 16}));
}

class ChangePasswordTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        writeDataFile("wg_names.dat", namesFile({playerRecord("Ann", "secret", 0x1F, 100.0f)}));
    }
    PlayerRecord stored() { return recordInFile(readDataFile("wg_names.dat"), 0); }
};

TEST_F(ChangePasswordTest, TheNewPasswordReplacesTheOldAndKeepsMoneyBookedMeanwhile) {
    logIn("Ann", "secret")
        .command(cmChangePassword)
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "New Password")) << dump(s);
            EXPECT_TRUE(shows(s, "Please enter a new password:"));
            EXPECT_FALSE(shows(s, "RE-ENTER TO CONFIRM"));
        })
        .type("Fresh1\n")
        .check([this](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "RE-ENTER TO CONFIRM")) << dump(s);
            // Another station books a wager of Ann's while the dialog is open.
            platform::SharedFile other;
            ASSERT_TRUE(other.open(dir.file("wg_names.dat"), false));
            std::string record = storedRecord(playerRecord("Ann", "secret", 0x1F, 75.0f, 25.0f));
            other.writeAt(playerRecordOffset(0), record.data(), record.size());
        })
        .type("Fresh1\n");
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    PlayerRecord r = stored();
    EXPECT_EQ(r.passwordLength, 6);
    // The explicit length 12 makes both strings include the zero bytes: six letters, and six zeros
    // that fill the rest of the field.
    EXPECT_EQ(std::string(r.password, 12), std::string("Fresh1\0\0\0\0\0\0", 12));
    EXPECT_FLOAT_EQ(+r.freeFunds, 75.0f);
    EXPECT_FLOAT_EQ(+r.staked, 25.0f);

    logIn("Ann", "secret").check([](const MemoryBackend& s) {
        EXPECT_TRUE(shows(s, "Sorry, wrong password...")) << dump(s);
    });
    // The refused login ends in an exit with status 0, which cannot be confused with
    // kLeftNormally, -1.
    EXPECT_EQ(runApp(), 0);
    // Login ignores case, unlike the confirmation of a new password.
    logIn("Ann", "FRESH1");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(ChangePasswordTest, NothingChangesUnlessConfirmedExactly) {
    const std::vector<uint8_t> before = readDataFile("wg_names.dat");
    logIn("Ann", "secret")
        .command(cmChangePassword)
        .type("\x1b")  // cancelled
        .command(cmChangePassword)
        .type("x\b\n")  // emptied with Backspace
        .command(cmChangePassword)
        .type("abc\nABC\n")  // other case
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Password not confirmed.")) << dump(s);
        })
        .type("\n");
    ASSERT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(readDataFile("wg_names.dat"), before);
}

TEST_F(ChangePasswordTest, AWaitForAStoppedStationIsAbandonedAndNothingIsWritten) {
    const struct {
        const char* name;
        TEvent giveUp;
        bool quits;
    } cases[] = {
        {"Esc", TEvent::key(kbEsc, kbEsc), false},
        {"Alt-X", TEvent::key(kbAltX), false},
        {"a signal", TEvent::command(cmQuit), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deletes the names file of SetUp too, so it is written again for each case.
        freshStart();
        writeDataFile("wg_names.dat", namesFile({playerRecord("Ann", "secret", 0x1F)}));
        const std::vector<uint8_t> before = readDataFile("wg_names.dat");
        StoppedStation other(dir.file("wg_names.dat"), playerRecordOffset(0), kPlayerRecordSize);
        logIn("Ann", "secret").command(cmChangePassword).type("Fresh1\nFresh1\n").event(c.giveUp);
        // Alt-X given to the wait ends only the wait, so after the message a second one is needed
        // to leave. After cmQuit nothing may follow: runApp fails when steps of the script are
        // left over.
        if (!c.quits) {
            screen
                .check([](const MemoryBackend& s) {
                    EXPECT_TRUE(shows(s, "The action was abandoned: another") &&
                                shows(s, "station holds the data."))
                        << dump(s);
                })
                .type("\n")
                .alt('x');
        }
        EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
        // A signal ends the program through its own quit, not through the script's fallbacks.
        EXPECT_EQ(screen.fallbackCount(), 0);
        EXPECT_EQ(readDataFile("wg_names.dat"), before);
    }
}

}  // namespace
