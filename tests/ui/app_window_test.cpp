// The application window: menus, status line and hints, command dispatch, Video, Dos, About
// and the read-me key rule.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/read_me.h"
#include "common/commands.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "platform/shared_file.h"
#include "tests/ui/app_fixture.h"

namespace {

// Rows count from 0, so this is the last row of the 25-line screen. In 50-line mode the status
// line is on row 49 instead, and the Video test looks there itself.
constexpr int kStatusRow = 24;

bool contains(const std::string& row, const std::string& text) {
    return row.find(text) != std::string::npos;
}

// The text right of the status line's items: the hint, or empty.
std::string hintShown(const MemoryBackend& s, int statusRow = kStatusRow) {
    std::string row = s.row(statusRow);
    // Without a bar there is no hint part at all, and the result is empty just as it is for a
    // blank hint. A caller cannot tell the two apart.
    size_t bar = row.find("│ ");
    if (bar == std::string::npos) return "";
    // Positions in a row are bytes, not columns. The bar takes three bytes in UTF-8 and the blank
    // one, so the text starts 4 bytes on, which is why the length comes from the string itself.
    std::string hint = row.substr(bar + std::string("│ ").size());
    // If only blanks follow the bar, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // result is the empty string.
    return hint.substr(0, hint.find_last_not_of(' ') + 1);
}

// The first row holding text, -1 when none does.
int rowOf(const MemoryBackend& s, const std::string& text) {
    for (int y = 0; y < s.screen().height; ++y) {
        if (contains(s.row(y), text)) return y;
    }
    return -1;
}

using AppWindow = AppTest;

// Calls on the screen only queue keys and checks. runApp() plays them in order, so each check sees
// what the keys before it left behind, and each script has to end by leaving the program.
TEST_F(AppWindow, MenuBarAndStatusLine) {
    openFirstAccount().check([](const MemoryBackend& s) {
        std::string bar = " ";
        for (const char* title : {"System      ", "Bets        ", "Players     ", "Help  "}) {
            // Each title already carries its own padding and gets one more blank on either side.
            // With the leading blank that makes 1 + 3 * 14 + 8 = 51 columns, and the resize below
            // fills the rest up to 80.
            bar += std::string(" ") + title + " ";
        }
        bar.resize(80, ' ');
        EXPECT_EQ(s.row(0), bar);
        std::string status = s.row(kStatusRow);
        EXPECT_EQ(status.substr(0, 12), " Alt-X Exit ") << status;
        EXPECT_FALSE(contains(status, "F1")) << "the F1 and F10 items are invisible";
        EXPECT_FALSE(contains(status, "F10"));
    });
    screen.alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

struct MenuRow {
    std::string label;    // empty: a separator
    std::string keyText;  // shown at the right, or empty
    std::string hint;
};

// One menu, opened with Alt and this letter. The rows stand in screen order and include the
// separators, because the index of a row is also its distance from the first item on the screen.
struct MenuCase {
    char alt;
    std::vector<MenuRow> rows;
};

TEST_F(AppWindow, SubmenusShowTheirItemsAndHintsFollowTheHighlight) {
    const MenuCase menus[] = {
        {'S',
         {{"Login", "", "Switch to another account"},
          {"Change password", "", "Change account password"},
          {"", "", ""},
          {"Configure", "", "Only available to Program Manager"},
          {"Video", "", "Switch between 25 and 50 line mode"},
          {"Dos", "", "Shell to DOS and return to Wagora"},
          {"Exit", "Alt-X", "Quit Wagora - Have a nice day!"}}},
        {'B',
         {{"All", "F2", "Scan all bets"},
          {"Current", "F3", "Scan all bets on which you have placed wagers"},
          {"Open", "F4", "Scan all bets now open for wagering"},
          {"Closed", "", "Scan all bets NOT now open for wagering"},
          {"Settled", "", "Scan all settled bets (while they last)"},
          {"Yours", "", "Scan all bets you have authored"},
          {"", "", ""},
          {"Referee", "F5", "Scan all bets for which you are the referee"},
          {"Create", "F6", "Create a new bet"}}},
        {'P',
         {{"Display", "", "Show a list of all the players in the system"},
          {"Edit", "", "Only available to Account Managers"}}},
        {'H', {{"File", "F1", "Display the read.me file"}, {"", "", ""}, {"About", "", ""}}},
    };
    openFirstAccount();
    for (const MenuCase& menu : menus) {
        // The menu is captured by value because the check does not run here but later, inside
        // runApp(), when this loop is over.
        screen.alt(menu.alt).check([menu](const MemoryBackend& s) {
            SCOPED_TRACE(std::string("menu Alt-") + menu.alt + "\n" + dump(s));
            int top = rowOf(s, menu.rows.front().label + " ");
            // Row 0 is the menu bar, so an open menu starts below it; -1 for a label not found
            // fails here too. A failed ASSERT leaves only this check, and the rest of the script
            // still runs.
            ASSERT_GT(top, 0);
            for (size_t i = 0; i < menu.rows.size(); ++i) {
                const MenuRow& item = menu.rows[i];
                std::string row = s.row(top + static_cast<int>(i));
                if (item.label.empty()) {
                    EXPECT_TRUE(contains(row, "├")) << "separator expected in " << row;
                    continue;
                }
                EXPECT_TRUE(contains(row, "│ " + item.label + " ")) << row;
                if (!item.keyText.empty()) {
                    EXPECT_TRUE(contains(row, item.keyText + " │")) << row;
                }
            }
            // The bottom border must follow the last expected row directly, so an extra item in
            // the menu fails here.
            EXPECT_TRUE(contains(s.row(top + static_cast<int>(menu.rows.size())), "└"));
        });
        // The first item is expected to be highlighted as soon as the menu opens. Separators get
        // no Down of their own: one press must carry the highlight from the item above a separator
        // to the item below it.
        for (const MenuRow& item : menu.rows) {
            if (item.label.empty()) continue;
            screen.check([item](const MemoryBackend& s) {
                EXPECT_EQ(hintShown(s), item.hint) << "highlighting " << item.label;
            });
            screen.key(kbDown);
        }
        // The Down after the last item is not checked, so it does not matter where it lands. The
        // hint must be gone here before the next pass opens another menu.
        screen.key(kbEsc).key(kbEsc).check([](const MemoryBackend& s) {
            EXPECT_EQ(hintShown(s), "") << "no hint once the menu is closed";
        });
    }
    screen.alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

TEST(HintStatusLine, EveryHelpContext) {
    THintStatusLine line(TRect(0, 0, 80, 1), {});
    // Besides the contexts with a text, the table holds About, whose hint is empty, and numbers
    // that have none, from 0 up to 65535, the largest value a uint16_t can hold.
    const std::pair<uint16_t, const char*> hints[] = {
        {hcLogin, "Switch to another account"},
        {hcChangePassword, "Change account password"},
        {hcConfigure, "Only available to Program Manager"},
        {hcVideoMode, "Switch between 25 and 50 line mode"},
        {hcDosShell, "Shell to DOS and return to Wagora"},
        {hcExit, "Quit Wagora - Have a nice day!"},
        {hcScanAll, "Scan all bets"},
        {hcScanCurrent, "Scan all bets on which you have placed wagers"},
        {hcScanOpen, "Scan all bets now open for wagering"},
        {hcScanClosed, "Scan all bets NOT now open for wagering"},
        {hcScanSettled, "Scan all settled bets (while they last)"},
        {hcScanYours, "Scan all bets you have authored"},
        {hcScanReferee, "Scan all bets for which you are the referee"},
        {hcCreateBet, "Create a new bet"},
        {hcShowPlayers, "Show a list of all the players in the system"},
        {hcEditPlayers, "Only available to Account Managers"},
        {hcReadMe, "Display the read.me file"},
        {hcAbout, ""},
        {hcNextBet, "Press ENTER for next bet"},
        {0, ""},
        {999, ""},
        {1014, ""},
        {1015, ""},
        {1021, ""},
        {65535, ""},
    };
    for (const auto& [context, hint] : hints) {
        // EXPECT_STREQ compares the characters and treats a null pointer as different from "", so
        // a context without a hint must still give an empty string.
        EXPECT_STREQ(line.hint(context), hint) << "context " << context;
    }
}

TEST_F(AppWindow, DisabledCommandDoesNothingFromMenuOrHotKey) {
    // No read.me: an enabled Help / File would show its error message.
    openFirstAccount().check([](const MemoryBackend&) {
        // The commands are disabled inside a check so that it happens while the application is
        // running, after the login and before the first F1.
        TView::disableCommand(cmReadMe);
        TView::disableCommand(cmConfigure);
    });
    screen.key(kbF1).check([](const MemoryBackend& s) {
        EXPECT_EQ(rowOf(s, "Invalid drive or directory"), -1) << dump(s);
    });
    screen.alt('h').type("f").check([](const MemoryBackend& s) {
        EXPECT_EQ(rowOf(s, "Invalid drive or directory"), -1) << dump(s);
    });
    screen.key(kbEsc).key(kbEsc);
    // In this menu f chooses Configure, so the check looks for the title of its dialog.
    screen.alt('s').type("f").check(
        [](const MemoryBackend& s) { EXPECT_EQ(rowOf(s, "System Configuration"), -1) << dump(s); });
    screen.key(kbEsc).key(kbEsc);
    // Enabling the command again in the same run shows that F1 does lead to the message, so its
    // absence above came from the disabled command.
    screen.check([](const MemoryBackend&) { TView::enableCommand(cmReadMe); });
    screen.key(kbF1).check([](const MemoryBackend& s) {
        EXPECT_GE(rowOf(s, "Invalid drive or directory"), 0) << "enabled again, F1 works";
    });
    screen.key(kbEnter).alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

// Notes whether a screen with the lock-wait text was ever shown: the wait blocks the event
// loop, so no check point can see it.
class WaitWatchingBackend : public MemoryBackend {
public:
    void flush(const ScreenBuffer& s) override {
        // The base class has to take over the new screen first, because hintShown() reads the rows
        // from this object.
        MemoryBackend::flush(s);
        if (hintShown(*this) != "Waiting for another station...") return;
        std::lock_guard<std::mutex> hold(mutex);
        sawWaiting = true;
        shown.notify_all();
    }
    void waitUntilShown() {
        std::unique_lock<std::mutex> hold(mutex);
        // The predicate covers a text shown before the wait began as well as spurious wakeups.
        // After 10 seconds the wait gives up, so a text that never appears makes the test fail
        // instead of hang.
        shown.wait_for(hold, std::chrono::seconds(10), [this] { return sawWaiting; });
    }

    std::mutex mutex;
    std::condition_variable shown;
    // Guarded by the mutex while the station thread runs. The test reads it without the lock only
    // at its end, after that thread has been joined.
    bool sawWaiting = false;
};

TEST_F(AppWindow, ALockHeldByAnotherStationShowsTheWaitInTheHintPlace) {
    WaitWatchingBackend be;
    // This test scripts its own backend instead of the fixture's screen, so it types the first
    // login itself.
    be.type("Manager\n\nsecret\nsecret\n").check([&](const MemoryBackend&) {
        platform::SharedFile other;  // another station's open of the setup file
        ASSERT_TRUE(other.open(setupPath, false));
        ASSERT_EQ(other.lock(0, kSetupRecordSize), platform::LockResult::granted);
        // saveSetup() blocks the application's thread, so the lock must be released from a second
        // one. It waits for the text first; otherwise the save could get the lock before anything
        // was shown.
        std::thread station([&] {
            be.waitUntilShown();
            other.unlock(0, kSetupRecordSize);
        });
        saveSetup();  // waits until the other station lets go
        // The thread uses other and must end before this check returns; destroying a std::thread
        // that is still joinable would also terminate the program.
        station.join();
    });
    be.check([](const MemoryBackend& s) { EXPECT_EQ(hintShown(s), "") << "the wait is over"; });
    be.alt('x');
    EXPECT_EQ(runApp(&be), kLeftNormally);
    EXPECT_TRUE(be.sawWaiting);
}

TEST_F(AppWindow, AboutShowsTheVersion) {
    openFirstAccount().alt('h').type("a").check([](const MemoryBackend& s) {
        EXPECT_GE(rowOf(s, "Information"), 0) << dump(s);
        EXPECT_GE(rowOf(s, "Wagora v1.0"), 0);
    });
    screen.key(kbEnter).check(
        [](const MemoryBackend& s) { EXPECT_EQ(rowOf(s, "Wagora v1.0"), -1); });
    screen.alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

TEST_F(AppWindow, VideoTwiceReturnsTo25LinesAnd2ColumnShadows) {
    openFirstAccount().alt('s').type("v").check([](const MemoryBackend& s) {
        // rowRequests keeps the whole history of requested heights, so this check and the later
        // one for 50, 25 also prove that each choice asks exactly once.
        EXPECT_EQ(s.rowRequests, std::vector<int>{50});
        EXPECT_EQ(TView::shadowSize, (TPoint{1, 1}));
        // An ASSERT, because the checks after it read row 49, which a 25-line screen does not
        // have.
        ASSERT_EQ(s.screen().height, 50);
        EXPECT_TRUE(contains(s.row(49), "Alt-X Exit"));
        EXPECT_TRUE(contains(s.row(3), "SYSTEM INFO")) << "the panel stays at the top";
    });
    screen.alt('s').type("v").check([](const MemoryBackend& s) {
        EXPECT_EQ(s.rowRequests, (std::vector<int>{50, 25}));
        EXPECT_EQ(TView::shadowSize, (TPoint{2, 1}));
        ASSERT_EQ(s.screen().height, 25);
        EXPECT_TRUE(contains(s.row(kStatusRow), "Alt-X Exit"));
        EXPECT_TRUE(contains(s.row(3), "SYSTEM INFO"));
    });
    screen.alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

// Dos hands the terminal over and takes it back; the whole screen is there again, whether or
// not the interpreter could start. Returns what the program wrote to standard output.
class DosShell : public AppTest {
protected:
    // Chooses System / Dos with COMSPEC set to interpreter; the check runs when the program has
    // the screen back. What went to standard output.
    std::string runDos(const char* interpreter, MemoryBackend::Check check) {
        ::setenv("COMSPEC", interpreter, 1);
        // This check comes directly after the menu choice, with no key in between, so the screen
        // must have been redrawn by the command itself.
        openFirstAccount().alt('s').type("d").check([](const MemoryBackend& s) {
            EXPECT_EQ(s.suspends, 1);
            EXPECT_EQ(s.resumes, 1);
            EXPECT_TRUE(contains(s.row(0), "System"));
            EXPECT_TRUE(contains(s.row(3), "SYSTEM INFO"));
            EXPECT_TRUE(contains(s.row(kStatusRow), "Alt-X Exit"));
        });
        // The caller's check runs before Enter, while an error box would still be open. Enter then
        // closes that box so that Alt-X reaches the application; when the interpreter ran, the
        // same key is sent without a box.
        screen.check(check).key(kbEnter).alt('x');
        testing::internal::CaptureStdout();
        int status = runApp();
        // The capture ends before the status is compared, so a failure report of that comparison
        // does not get into the returned text.
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, kLeftNormally);
        return out;
    }
};

TEST_F(DosShell, RunsTheInterpreterAndRedraws) {
    // /bin/true exits at once and prints nothing, so the program's own line is the entire output.
    EXPECT_EQ(runDos("/bin/true",
                     [](const MemoryBackend& s) { EXPECT_EQ(rowOf(s, "Error"), -1) << dump(s); }),
              "Type EXIT to return to WAGORA.\n");
}

TEST_F(DosShell, SaysWhenTheInterpreterCannotStart) {
    // The line about EXIT is expected here too, although nothing was started. The message is
    // spread over several rows of its box, so its parts are looked for one by one.
    EXPECT_EQ(runDos("/nonexistent/command",
                     [](const MemoryBackend& s) {
                         EXPECT_GE(rowOf(s, "The command interpreter"), 0) << dump(s);
                         EXPECT_GE(rowOf(s, "/nonexistent/command cannot be"), 0);
                         EXPECT_GE(rowOf(s, "No such file or directory."), 0);
                     }),
              "Type EXIT to return to WAGORA.\n");
}

TEST_F(AppWindow, ReadMeWindowClosesOnAnUnusedKeyOnly) {
    std::string text;
    // 60 lines are more than the 25-line screen can show, so scrolling can move the first line out
    // of sight.
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
    writeDataFile("read.me", text);
    // The window counts as shown only if the topmost row with its name is row 1, right below the
    // menu bar.
    auto windowShown = [](const MemoryBackend& s) { return rowOf(s, "read.me") == 1; };

    openFirstAccount().key(kbF1).check([&](const MemoryBackend& s) {
        EXPECT_TRUE(windowShown(s)) << dump(s);
        EXPECT_GE(rowOf(s, "line 1 "), 0);
    });
    screen.key(kbDown).key(kbPgDn).check([&](const MemoryBackend& s) {
        EXPECT_TRUE(windowShown(s)) << "scroll keys scroll";
        EXPECT_EQ(rowOf(s, "line 1 "), -1);
    });
    screen.key(kbF1).key(kbF2).check([&](const MemoryBackend& s) {
        EXPECT_TRUE(windowShown(s)) << "F1 and the command keys leave it open";
        EXPECT_GE(rowOf(s, "No Categories yet created..."), 0) << "F2's scan opens in front";
        // The counter counts openings, not windows now open. The second F1 found the window
        // already there and leaves it at 1; the two openings after q and after cmClose bring it to
        // 3.
        EXPECT_EQ(readMeWindowCount, 1);
    });
    // Enter closes the message of F2's scan, which is in front, so that q goes to the read-me
    // window.
    screen.type("\n");
    screen.type("q").check([&](const MemoryBackend& s) {
        EXPECT_FALSE(windowShown(s)) << dump(s);
        EXPECT_TRUE(contains(s.row(3), "SYSTEM INFO"));
    });
    // A window closed by its close command is forgotten too: F1 opens a new one.
    screen.key(kbF1).command(cmClose).key(kbF1).check([&](const MemoryBackend& s) {
        EXPECT_TRUE(windowShown(s));
        EXPECT_EQ(readMeWindowCount, 3);
    });
    screen.key(kbEsc).check([&](const MemoryBackend& s) { EXPECT_FALSE(windowShown(s)); });
    screen.alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

TEST_F(AppWindow, MissingReadMeLeavesNoWindow) {
    openFirstAccount().key(kbF1).check([](const MemoryBackend& s) {
        EXPECT_GE(rowOf(s, "Invalid drive or directory"), 0) << dump(s);
    });
    screen.key(kbEnter).check([](const MemoryBackend& s) {
        EXPECT_EQ(rowOf(s, "Invalid drive or directory"), -1);
        EXPECT_TRUE(contains(s.row(3), "SYSTEM INFO")) << "no empty window left";
    });
    // A second F1 must fail with the same message, which shows that the failed attempt did not
    // leave a window remembered as open.
    screen.key(kbF1).check([](const MemoryBackend& s) {
        EXPECT_GE(rowOf(s, "Invalid drive or directory"), 0) << "tried again";
    });
    screen.key(kbEnter).alt('x');
    EXPECT_EQ(runApp(), kLeftNormally);
}

}  // namespace
