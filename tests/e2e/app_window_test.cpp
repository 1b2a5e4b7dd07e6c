// wagora in a real terminal (tmux): start-up in an empty data directory, the first login, the
// application window, Dos and back, and Alt-X leaving the terminal as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/wagora_station.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr const char* kShellModes = "010000";  // main screen, cursor shown, no mouse reports

// Gives each test its own data directory and a station with the first account already opened. The
// station is declared after the directory and so is destroyed before it.
class WagoraWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test reaches the station
        // while it is still null.
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(buildProgram("wagora"))) << buildProgram("wagora");
        TmuxSession::Options options;
        options.args = {"-s", "ignored"};  // arguments change nothing
        options.env = {{"COMSPEC", "/bin/sh"}, {"PS1", "$ "}};
        station = std::make_unique<WagoraStation>(data.path(), options);
        station->openAccount("Manager", "secret", "Yours will be the first account");
    }

    ScratchDir data;
    std::unique_ptr<WagoraStation> station;
};

TEST_F(WagoraWindow, StartsShowsTheWindowAndLeavesTheTerminalAsItWas) {
    // One whole packed record: 24 reserved bytes, 2 of privileges, 4 of money and 2 of the
    // new-account switch make 32.
    EXPECT_EQ(std::filesystem::file_size(data.file("wg_setup.dat")), 32u);

    TmuxSession& session = station->session();
    std::string screen = session.screen();
    EXPECT_NE(screen.find("System"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Players"), std::string::npos);
    EXPECT_NE(screen.find(" Alt-X Exit"), std::string::npos);

    station->press({"M-s"});
    station->expect("Change password");
    station->expect("Switch to another account");
    station->press({"Down"});
    station->expect("Change account password");
    station->press({"Escape", "Escape"});
    station->expectGone("Change account password");

    station->quit();
    EXPECT_EQ(session.screen().find("Alt-X Exit"), std::string::npos) << session.screen();
    EXPECT_EQ(session.terminalModes(), kShellModes);
}

TEST_F(WagoraWindow, DosShellAndBack) {
    TmuxSession& session = station->session();
    station->press({"M-s"});
    station->expect("Dos");
    station->type("d");
    station->expect("Type EXIT to return to WAGORA.");
    // No wait is needed here: the application suspends its screen before it prints the EXIT line,
    // so once that line is seen the modes are already the shell's.
    EXPECT_EQ(session.terminalModes(), kShellModes) << "the shell has the terminal";
    station->enter("exit");
    station->expect("SYSTEM INFO");
    station->expect(" Alt-X Exit");
    // Looked at only after the window's own texts are back, since the application resumes its
    // screen only when the shell has ended.
    EXPECT_EQ(session.screen().find("Type EXIT"), std::string::npos) << session.screen();

    station->quit();
    EXPECT_EQ(session.terminalModes(), kShellModes);
}

// Stands outside the fixture, whose SetUp opens an account and so needs a terminal that wagora can
// draw on.
TEST(WagoraTerminal, RefusesATerminalItCannotDrawOn) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    const struct {
        const char* term;
        const char* said;
    } cases[] = {
        {"dumb", "wagora: Terminal type \"dumb\" cannot place the cursor."},
        {"no-such-terminal", "wagora: Unknown terminal type \"no-such-terminal\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        ScratchDir data;
        TmuxSession::Options options;
        options.program = "env";  // tmux gives the pane its own TERM
        // env sets TERM and then replaces itself with the program named next, so the exit status
        // awaited below is wagora's own.
        options.args = {std::string("TERM=") + c.term, buildProgram("wagora")};
        options.env = {{"WAGORA", data.path()}};
        TmuxSession session(options);
        ASSERT_TRUE(session.started());
        std::optional<int> status = session.waitForExit();
        // Ends the test before the empty optional could be dereferenced, and shows what the screen
        // held instead.
        ASSERT_TRUE(status.has_value()) << session.screen();
        EXPECT_EQ(*status, 1);
        EXPECT_NE(session.screen().find(c.said), std::string::npos) << session.screen();
    }
}

}  // namespace
