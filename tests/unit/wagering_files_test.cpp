// Wagering against the data files: the logged-in player's money as stored.
#include <gtest/gtest.h>

#include <cstring>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "tests/unit/accounts_data_dir.h"
#include "wagering/player_money.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

class WageringFiles : public AccountsDataDir {};

TEST_F(WageringFiles, FreeFundsCheckReadsTheStoredRecord) {
    ASSERT_TRUE(openNamesFile());
    PlayerRecord stored{};
    std::strcpy(stored.name, "Ann");
    stored.freeFunds = 12.5f;  // another station booked a wager of Ann's meanwhile
    stored.staked = 87.5f;
    ASSERT_TRUE(writePlayerRecord(3, stored));
    CurrentPlayer = {};
    CurrentPlayer.id = 3;
    CurrentPlayer.freeFunds = 100;

    EXPECT_FLOAT_EQ(storedFreeFunds(), 12.5f);
    EXPECT_FLOAT_EQ(CurrentPlayer.freeFunds, 12.5f);
    EXPECT_FLOAT_EQ(CurrentPlayer.staked, 87.5f);
    EXPECT_STREQ(CurrentPlayer.record.name, "Ann");
}

}  // namespace
