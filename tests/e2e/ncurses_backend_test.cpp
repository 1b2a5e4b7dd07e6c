// The terminal backend in a real terminal (tmux), driven through the backend_probe program.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "tests/e2e/tmux_harness.h"

namespace {

constexpr const char* kShellModes = "010000";  // main screen, cursor shown, no mouse reports

class NcursesBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        start({});
    }

    void start(std::map<std::string, std::string> env) {
        TmuxSession::Options options;
        options.program = BACKEND_PROBE;
        options.env = std::move(env);
        session_.reset();
        session_ = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session_->started());
        ASSERT_TRUE(session_->waitFor("backend probe")) << session_->screen();
    }

    // The probe's "last #n: ..." line shows text (and nothing more: blanks follow).
    void expectLast(const std::string& text, const std::string& sent) {
        EXPECT_TRUE(session_->waitFor(": " + text + "  ")) << "after " << sent << "\n"
                                                           << session_->screen();
    }

    // The probe's process id, from its screen.
    int probePid() {
        const std::string screen = session_->screen();
        const size_t at = screen.find("pid ");
        return at == std::string::npos ? 0 : std::atoi(screen.c_str() + at + 4);
    }

    // The shell's screen is back as it was, with the cursor shown and the mouse off.
    void expectShellScreen() {
        const std::string screen = session_->screen();
        EXPECT_EQ(screen.find("╔"), std::string::npos) << screen;
        EXPECT_NE(screen.find("probe: before the terminal"), std::string::npos) << screen;
        EXPECT_EQ(session_->terminalModes(), kShellModes);
    }

    std::unique_ptr<TmuxSession> session_;
};

TEST_F(NcursesBackendTest, DrawsCodePageCharactersAsUtf8) {
    const std::string screen = session_->screen();
    EXPECT_NE(screen.find("╔══════"), std::string::npos) << screen;
    EXPECT_NE(screen.find("╚══════"), std::string::npos) << screen;
    EXPECT_NE(screen.find("glyphs ╔═╗║╚╝─│┌┐└┘░▒▓█■▲▼►◄é"), std::string::npos) << screen;
    EXPECT_NE(screen.find("size 80x25 colours"), std::string::npos) << screen;
    EXPECT_EQ(session_->terminalModes(),
              "111101");  // alternate screen, cursor, click+drag SGR mouse
}

TEST_F(NcursesBackendTest, EightBitLocaleDrawsLineCharactersWithoutColours) {
    start({{"LANG", "C"}, {"NO_COLOR", "1"}});
    // tmux keeps line-drawing characters as their letters in the shifted character set.
    const std::string screen = session_->tmux({"capture-pane", "-p", "-e", "-t", "main"});
    EXPECT_NE(screen.find("\x0Elqqqqqq"), std::string::npos) << screen;
    EXPECT_NE(screen.find("glyphs \x0Elqkxmjqxlkmjaaa00-.+,\x0F"
                          "e"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("monochrome"), std::string::npos) << screen;
}

TEST_F(NcursesBackendTest, TranslatesKeys) {
    const struct {
        const char* key;
        bool literal;
        const char* shown;
    } cases[] = {
        {"a", true, "key 0x0061 char 0x61 mod 0x00"},
        {"é", true, "key 0x0082 char 0x82 mod 0x00"},
        {"F1", false, "key 0x0140 char 0x00 mod 0x00"},
        {"F12", false, "key 0x014B char 0x00 mod 0x00"},
        {"M-a", false, "key 0x0241 char 0x00 mod 0x04"},
        {"M-7", false, "key 0x0237 char 0x00 mod 0x04"},
        {"Down", false, "key 0x0102 char 0x00 mod 0x00"},
        {"Left", false, "key 0x0103 char 0x00 mod 0x00"},
        {"C-Left", false, "key 0x010B char 0x00 mod 0x02"},
        {"PPage", false, "key 0x0105 char 0x00 mod 0x00"},
        {"End", false, "key 0x0108 char 0x00 mod 0x00"},
        {"DC", false, "key 0x010A char 0x00 mod 0x00"},
        {"BTab", false, "key 0x0100 char 0x00 mod 0x01"},
        {"Tab", false, "key 0x0009 char 0x09 mod 0x00"},
        {"Enter", false, "key 0x000D char 0x0D mod 0x00"},
        {"BSpace", false, "key 0x0008 char 0x08 mod 0x00"},
        {"Escape", false, "key 0x001B char 0x1B mod 0x00"},
        {"C-c", false, "key 0x0003 char 0x03 mod 0x02"},  // a key, not an interrupt
    };
    for (const auto& c : cases) {
        if (c.literal) {
            session_->type(c.key);
        } else {
            session_->press({c.key});
        }
        expectLast(c.shown, c.key);
    }
}

TEST_F(NcursesBackendTest, RefusesCharactersOutsideTheCodePage) {
    session_->type("q");
    expectLast("key 0x0071 char 0x71 mod 0x00", "q");
    const std::string before = session_->screen();
    const size_t at = before.find("last #");
    ASSERT_NE(at, std::string::npos);
    const int count = std::stoi(before.substr(at + 6));
    session_->type("€z");
    EXPECT_TRUE(session_->waitFor("last #" + std::to_string(count + 1) + ": key 0x007A"))
        << session_->screen();
}

TEST_F(NcursesBackendTest, ReportsTheMouse) {
    // What a terminal sends in SGR mode for a press, a drag, a release and the wheel.
    const struct {
        const char* report;
        const char* shown;
    } cases[] = {
        {"\x1B[<0;11;6M", "mouse down 10,5 buttons 1"},
        {"\x1B[<32;14;7M", "mouse move 13,6 buttons 1"},
        {"\x1B[<0;14;7m", "mouse up 13,6 buttons 0"},
        {"\x1B[<65;3;4M", "wheel down 2,3"},
    };
    for (const auto& c : cases) {
        session_->type(c.report);
        expectLast(c.shown, c.shown);
    }
}

TEST_F(NcursesBackendTest, ReportsAResize) {
    session_->resize(100, 30);
    expectLast("resize 100x30", "resize-window");
    EXPECT_TRUE(session_->waitFor("size 100x30")) << session_->screen();
}

TEST_F(NcursesBackendTest, SuspendHandsTheTerminalBackAndResumeRedraws) {
    session_->press({"M-s"});
    ASSERT_TRUE(session_->waitFor("probe: suspended")) << session_->screen();
    expectShellScreen();
    session_->press({"Enter"});
    ASSERT_TRUE(session_->waitFor("backend probe")) << session_->screen();
    EXPECT_EQ(session_->terminalModes(), "111101");
}

TEST_F(NcursesBackendTest, ContinueAfterAStopRedrawsEverything) {
    const int pid = probePid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    session_->tmux({"send-keys", "-R", "-t", "main"});  // the terminal is reset meanwhile
    ASSERT_TRUE(session_->waitForGone("backend probe")) << session_->screen();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(session_->waitFor("glyphs ╔═╗")) << session_->screen();
    EXPECT_EQ(session_->terminalModes().substr(2), "1101");  // mouse reports back on
}

// An idle tick is one update and one look for events: the update leaves in one write, the look
// reads nothing that the wait did not report, and ncurses has no stop handler to take down and
// put back around the update (Ctrl-Z does nothing).
TEST_F(NcursesBackendTest, AnIdleTickWritesOnceAndReadsNothing) {
    session_->press({"M-t"});
    expectLast("20 ticks: 0 reads, 20 writes, 0 events, stop signal ignored", "M-t");
}

TEST_F(NcursesBackendTest, AltXExitsWithStatus7AndRestoresTheTerminal) {
    session_->press({"M-x"});
    EXPECT_EQ(session_->waitForExit(), 7);
    expectShellScreen();
}

TEST_F(NcursesBackendTest, TerminateSignalQuitsAndRestoresTheTerminal) {
    session_->sendSignal(SIGTERM);
    EXPECT_EQ(session_->waitForExit(), 0);
    expectShellScreen();
}

}  // namespace
