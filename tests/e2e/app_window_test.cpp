// wagora in a real terminal (tmux): start-up in an empty data directory, the first login, the
// application window, Dos and back, and Alt-X leaving the terminal as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/e2e/tmux_harness.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr const char* kShellModes = "010000";  // main screen, cursor shown, no mouse reports

std::string wagoraPath() {
    const char* bin = std::getenv("WAGORA_BIN_DIR");
    return std::string(bin ? bin : ".") + "/wagora";
}

class WagoraWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(wagoraPath())) << wagoraPath();
        TmuxSession::Options options;
        options.program = wagoraPath();
        options.args = {"-s", "ignored"};  // arguments change nothing
        options.env = {{"WAGORA", data.path()}, {"COMSPEC", "/bin/sh"}, {"PS1", "$ "}};
        session = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session->started());
    }

    // Opens the first account of the empty data directory and waits for the main screen.
    void openFirstAccount() {
        ASSERT_TRUE(session->waitFor("WAGORA Log In")) << session->screen();
        session->type("Manager");
        session->press({"Enter"});
        ASSERT_TRUE(session->waitFor("Yours will be the first account")) << session->screen();
        session->press({"Enter"});
        ASSERT_TRUE(session->waitFor("Please enter a password")) << session->screen();
        session->type("secret");
        session->press({"Enter"});
        ASSERT_TRUE(session->waitFor("RE-ENTER TO CONFIRM")) << session->screen();
        session->type("secret");
        session->press({"Enter"});
        ASSERT_TRUE(session->waitForGone("RE-ENTER TO CONFIRM")) << session->screen();
        ASSERT_TRUE(session->waitFor("SYSTEM INFO")) << session->screen();
    }

    ScratchDir data;
    std::unique_ptr<TmuxSession> session;
};

TEST_F(WagoraWindow, StartsShowsTheWindowAndLeavesTheTerminalAsItWas) {
    openFirstAccount();
    EXPECT_EQ(std::filesystem::file_size(data.file("wg_setup.dat")), 32u);

    std::string screen = session->screen();
    EXPECT_NE(screen.find("System"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Players"), std::string::npos);
    EXPECT_NE(screen.find(" Alt-X Exit"), std::string::npos);

    session->press({"M-s"});
    EXPECT_TRUE(session->waitFor("Change password")) << session->screen();
    EXPECT_TRUE(session->waitFor("Switch to another account"));
    session->press({"Down"});
    EXPECT_TRUE(session->waitFor("Change account password")) << session->screen();
    session->press({"Escape", "Escape"});
    EXPECT_TRUE(session->waitForGone("Change account password"));

    session->press({"M-x"});
    std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status.has_value()) << session->screen();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(session->screen().find("Alt-X Exit"), std::string::npos) << session->screen();
    EXPECT_EQ(session->terminalModes(), kShellModes);
}

TEST_F(WagoraWindow, DosShellAndBack) {
    openFirstAccount();
    session->press({"M-s"});
    ASSERT_TRUE(session->waitFor("Dos")) << session->screen();
    session->type("d");
    ASSERT_TRUE(session->waitFor("Type EXIT to return to WAGORA.")) << session->screen();
    EXPECT_EQ(session->terminalModes(), kShellModes) << "the shell has the terminal";
    session->type("exit");
    session->press({"Enter"});
    EXPECT_TRUE(session->waitFor("SYSTEM INFO")) << session->screen();
    EXPECT_TRUE(session->waitFor(" Alt-X Exit"));
    EXPECT_EQ(session->screen().find("Type EXIT"), std::string::npos) << session->screen();

    session->press({"M-x"});
    std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status.has_value()) << session->screen();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(session->terminalModes(), kShellModes);
}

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
        options.args = {std::string("TERM=") + c.term, wagoraPath()};
        options.env = {{"WAGORA", data.path()}};
        TmuxSession session(options);
        ASSERT_TRUE(session.started());
        std::optional<int> status = session.waitForExit();
        ASSERT_TRUE(status.has_value()) << session.screen();
        EXPECT_EQ(*status, 1);
        EXPECT_NE(session.screen().find(c.said), std::string::npos) << session.screen();
    }
}

}  // namespace
