// Two players in a real terminal: each opens an account, both log in again with their
// passwords, the manager looks at and edits the other player and changes his own password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "accounts/names_file.h"
#include "accounts/player_record.h"
#include "shell/scramble.h"
#include "tests/e2e/tmux_harness.h"
#include "tests/unit/scratch_dir.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

std::string wagoraPath() {
    const char* bin = std::getenv("WAGORA_BIN_DIR");
    return std::string(bin ? bin : ".") + "/wagora";
}

class AccountsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(wagoraPath())) << wagoraPath();
    }

    void start() {
        TmuxSession::Options options;
        options.program = wagoraPath();
        options.env = {{"WAGORA", data.path()}};
        session = std::make_unique<TmuxSession>(options);
        ASSERT_TRUE(session->started());
        ASSERT_TRUE(session->waitFor("WAGORA Log In")) << session->screen();
    }

    void enter(const std::string& text) {
        session->type(text);
        session->press({"Enter"});
    }

    void expectShown(const std::string& text) {
        EXPECT_TRUE(session->waitFor(text)) << text << "\n" << session->screen();
    }

    void openAccount(const std::string& name, const std::string& password, const char* first) {
        start();
        enter(name);
        expectShown(first);
        session->press({"Enter"});
        expectShown("Please enter a password:");
        enter(password);
        expectShown("RE-ENTER TO CONFIRM");
        enter(password);
        expectShown("SYSTEM INFO");
    }

    void logIn(const std::string& name, const std::string& password) {
        start();
        enter(name);
        expectShown("Please enter your password:");
        enter(password);
        expectShown("SYSTEM INFO");
    }

    void quit() {
        session->press({"M-x"});
        std::optional<int> status = session->waitForExit();
        ASSERT_TRUE(status.has_value()) << session->screen();
        EXPECT_EQ(*status, 0);
    }

    PlayerRecord stored(int id) {
        std::ifstream in(data.file("wg_names.dat"), std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        uint8_t record[kPlayerRecordSize] = {};
        if (bytes.size() >= playerRecordOffset(id) + kPlayerRecordSize) {
            std::copy_n(bytes.begin() + playerRecordOffset(id), kPlayerRecordSize, record);
        }
        unscrambleRecord(record, kPlayerRecordSize);
        return decodePlayerRecord(record);
    }

    ScratchDir data;
    std::unique_ptr<TmuxSession> session;
};

TEST_F(AccountsE2E, TwoPlayersOpenAccountsLogInAgainAndAreManaged) {
    openAccount("Manager", "secret", "Yours will be the first account");
    expectShown("ACCOUNT INFO for #0    Manager");
    quit();

    openAccount("Bob Lee", "pw", "This appears to be your first time.");
    expectShown("ACCOUNT INFO for #1    Bob Lee");
    expectShown("# Players    :2");
    quit();
    EXPECT_EQ(+stored(1).privileges, 0xFFE7);

    logIn("manager", "SECRET");
    expectShown("ACCOUNT INFO for #0    Manager");
    // Players / Display: Bob's data ("Bob Lee" sorts first).
    session->press({"M-p", "d"});
    expectShown("Player Data");
    session->press({"Enter"});
    expectShown("ID#       : 1");
    expectShown("Name      : Bob Lee");
    expectShown("Password  : **");
    expectShown("Free funds: $100.00");
    session->press({"Enter"});
    EXPECT_TRUE(session->waitForGone("Player Info"));

    // Players / Edit opens on Bob again; his Program Manager box is unticked.
    session->press({"M-p", "e"});
    expectShown("Edit Players");
    session->press({"Enter"});
    expectShown("Edit Player Info");
    expectShown("Bob Lee");
    session->press({"M-p"});
    session->press({"Enter"});
    EXPECT_TRUE(session->waitForGone("Edit Player Info")) << session->screen();

    // System / Change password.
    session->press({"M-s", "c"});
    expectShown("Please enter a new password:");
    enter("newer");
    expectShown("RE-ENTER TO CONFIRM");
    enter("newer");
    EXPECT_TRUE(session->waitForGone("RE-ENTER TO CONFIRM")) << session->screen();
    quit();

    EXPECT_EQ(+stored(1).privileges, 0xFFE7 | pvProgramManager);
    EXPECT_EQ(std::string(stored(0).password, stored(0).passwordLength), "newer");

    logIn("Bob", "pw");
    expectShown("ACCOUNT INFO for #1    Bob Lee");
    quit();

    // The old password no longer logs in.
    start();
    enter("Manager");
    expectShown("Please enter your password:");
    enter("secret");
    expectShown("Sorry, wrong password...");
    session->press({"Enter"});
    std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status.has_value()) << session->screen();
    EXPECT_EQ(*status, 0);
}

}  // namespace
