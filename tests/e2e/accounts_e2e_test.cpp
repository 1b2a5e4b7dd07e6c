// Two players in a real terminal: each opens an account, both log in again with their
// passwords, the manager looks at and edits the other player and changes his own password.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/wagora_station.h"
#include "tests/unit/names_file_bytes.h"
#include "tests/unit/scratch_dir.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

class AccountsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(buildProgram("wagora"))) << buildProgram("wagora");
    }

    WagoraStation& start() {
        station = std::make_unique<WagoraStation>(data.path());
        return *station;
    }

    PlayerRecord stored(int id) {
        std::ifstream in(data.file("wg_names.dat"), std::ios::binary);
        return recordInFile({std::istreambuf_iterator<char>(in), {}}, id);
    }

    ScratchDir data;
    std::unique_ptr<WagoraStation> station;
};

TEST_F(AccountsE2E, TwoPlayersOpenAccountsLogInAgainAndAreManaged) {
    start().openAccount("Manager", "secret", "Yours will be the first account");
    station->expect("ACCOUNT INFO for #0    Manager");
    station->quit();

    start().openAccount("Bob Lee", "pw", "This appears to be your first time.");
    station->expect("ACCOUNT INFO for #1    Bob Lee");
    station->expect("# Players    :2");
    station->quit();
    EXPECT_EQ(+stored(1).privileges, 0xFFE7);

    start().logIn("manager", "SECRET");
    station->expect("ACCOUNT INFO for #0    Manager");
    // Players / Display: Bob's data ("Bob Lee" sorts first).
    station->press({"M-p", "d"});
    station->expect("Player Data");
    station->press({"Enter"});
    station->expect("ID#       : 1");
    station->expect("Name      : Bob Lee");
    station->expect("Password  : **");
    station->expect("Free funds: $100.00");
    station->press({"Enter"});
    station->expectGone("Player Info");

    // Players / Edit opens on Bob again; his Program Manager box is unticked.
    station->press({"M-p", "e"});
    station->expect("Edit Players");
    station->press({"Enter"});
    station->expect("Edit Player Info");
    station->expect("Bob Lee");
    station->press({"M-p"});
    station->press({"Enter"});
    station->expectGone("Edit Player Info");

    // System / Change password.
    station->press({"M-s", "c"});
    station->expect("Please enter a new password:");
    station->enter("newer");
    station->expect("RE-ENTER TO CONFIRM");
    station->enter("newer");
    station->expectGone("RE-ENTER TO CONFIRM");
    station->quit();

    EXPECT_EQ(+stored(1).privileges, 0xFFE7 | pvProgramManager);
    EXPECT_EQ(std::string(stored(0).password, stored(0).passwordLength), "newer");

    start().logIn("Bob", "pw");
    station->expect("ACCOUNT INFO for #1    Bob Lee");
    station->quit();

    // The old password no longer logs in.
    start().enter("Manager");
    station->expect("Please enter your password:");
    station->enter("secret");
    station->expect("Sorry, wrong password...");
    station->press({"Enter"});
    station->expectExit(0);
}

}  // namespace
