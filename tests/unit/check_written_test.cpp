// wg_check over files written by the bet file's own operations: appending bets, storing wager
// slots with continuation records, settling and recycling, with the stakes booked alongside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "accounts/names_file.h"
#include "bets/categories.h"
#include "bets/wager_slots.h"
#include "common/setup_record.h"
#include "integrity/checker.h"
#include "notices/notice_file.h"
#include "tests/unit/bets_file_fixture.h"

namespace {

// Builds a small data directory with three players and two categories, then lets bets be written
// through the real operations. The helpers keep player funds in step with the slots: wager books a
// stake out, cancel books it back before settling.
class CheckWritten : public BetFileFixture {
protected:
    void SetUp() override {
        BetFileFixture::SetUp();
        saveSetup();
        ASSERT_TRUE(openNamesFile());
        openCategoryFile();
        inTransaction([] {
            for (const char* name : {"Boss", "Alice", "Bob"}) {
                PlayerRecord player{};
                std::strcpy(player.name, name);
                player.freeFunds = 100;
                // The record goes in at index playerCount before the count is raised, so Boss,
                // Alice and Bob get ids 0, 1 and 2.
                ASSERT_TRUE(writePlayerRecord(playerCount, player));
                ++playerCount;
                ASSERT_TRUE(writePlayerCount(playerCount));
            }
            for (int c = 0; c < 2; ++c) {
                char line[kCategoryRecordSize + 1];
                // The fields add up to 26 + 2 + 1 + 1 = 30 bytes. The %c given 0 puts a NUL inside
                // the line, so it has to be written by size and not as a C string.
                std::snprintf(line, sizeof line, "%-26s%2d%c\n", c == 0 ? "Soccer" : "Chess", c, 0);
                categoryFile().writeAt(c * kCategoryRecordSize, line, kCategoryRecordSize);
            }
            BetFileHeader header = readBetHeader();
            header.categoryCount = 2;
            writeBetHeader(header);
        });
    }

    // A new bet of category c, let go of by its author.
    int16_t create(int c, int16_t kind = bkEven, int16_t outcomes = 1, float stake = 0) {
        BetRecord bet = draftBet(c);
        bet.kind = kind;
        // In a pool bet oddsFor carries the number of outcomes and totalAgainst the fixed price of
        // a slot.
        if (kind == bkPool) bet.oddsFor = outcomes;
        bet.totalAgainst = stake;
        EXPECT_EQ(appendNewBet(bet), BetStatus::ok);
        unlockBetRecord(bet.number);
        return bet.number;
    }
    // Player p's slot on bet n, its stake moved from free funds to staked.
    void wager(int16_t n, int16_t p, float amount) {
        ASSERT_EQ(lockBetRecord(n), platform::LockResult::granted);
        // The record is read only once the lock is granted, so betBuffer holds what the file has
        // now.
        betBuffer = readBet(n);
        CurrentPlayer.id = p;
        // A failed assertion returns from the helper here, so no stake is booked for a slot that
        // was not stored.
        ASSERT_EQ(addWagerSlot(n, amount, p), BetStatus::ok);
        unlockBetRecord(n);
        book(p, stakeOf(readBet(n), amount));
    }
    // Settles bet n returning every stake, as a cancellation does.
    void cancel(int16_t n) {
        const BetRecord bet = readBet(n);
        ASSERT_EQ(walkWagerSlots(bet,
                                 [&](int, const WagerSlot& slot, int16_t) {
                                     // The negative stake reverses wager's booking: free funds
                                     // rise and staked falls by the same sum.
                                     book(slot.player, -stakeOf(bet, slot.amount));
                                     return true;
                                 }),
                  BetStatus::ok);
        ASSERT_EQ(settle(n, brCanceled), BetStatus::ok);
    }
    static float stakeOf(const BetRecord& bet, float amount) {
        // A pool slot costs the bet's fixed price whatever its amount: with totalAgainst 2.5, an
        // amount of 3 stakes 2.5. On other bets the sign drops out, so -2 stakes 2. A zero amount
        // stakes nothing on either.
        if (bet.kind == bkPool) return amount != 0 ? bet.totalAgainst : 0;
        return std::fabs(amount);
    }
    void book(int16_t p, float stake) {
        PlayerRecord record;
        ASSERT_EQ(updatePlayerRecord(p, record,
                                     [&](PlayerRecord& r) {
                                         r.freeFunds -= stake;
                                         r.staked += stake;
                                     }),
                  RecordChange::stored);
    }
};

TEST_F(CheckWritten, PlayWrittenByTheOperationsIsSound) {
    const int16_t even = create(0);
    const int16_t pool = create(1, bkPool, 4, 2.5f);
    const int16_t recycled = create(0);
    for (int i = 0; i < 70; ++i) {
        // Odd and even turns take opposite signs: -1, 1.25, -2, 3.75 and so on. The extra -1 keeps
        // the first amount from being zero.
        wager(even, static_cast<int16_t>(i % 3), i % 2 ? 1.25f * i : -0.5f * i - 1);
    }
    for (int i = 0; i < 6; ++i)
        wager(pool, static_cast<int16_t>(i % 3), static_cast<float>(i % 4 + 1));
    wager(recycled, 2, 0);  // an invitation
    for (int i = 0; i < 9; ++i) wager(recycled, 1, 3);
    cancel(recycled);
    // Takes the settled bet's record; its continuation record stays behind, unreachable.
    const int16_t renewed = create(1);
    ASSERT_EQ(renewed, recycled);
    wager(renewed, 0, 7);
    // Cancelled only after renewed exists, so that recycled was the one settled bet whose record
    // could be taken.
    cancel(even);
    ASSERT_TRUE(
        notices::appendNotice(dataDirectory + notices::noticeFileName, 12.5f, 1, notices::nkWon));

    check::ReadError error;
    const std::optional<check::Report> report = check::checkDirectory(dataDirectory, error);
    ASSERT_TRUE(report) << error.message;
    std::string lines;
    for (const check::Finding& finding : report->findings) lines += finding.text + "\n";
    EXPECT_TRUE(report->sound()) << lines;
    EXPECT_EQ(report->players, 3);
    EXPECT_EQ(report->bets.pending, 2);
    EXPECT_EQ(report->bets.settled, 1);
    EXPECT_EQ(report->continuationRecords, 2) << "the even bet's, on the settled chain";
    // The settled even bet still counts its 70 slots and the pool its 6. The renewed bet has 1,
    // and the 10 slots of the bet it replaced are gone.
    EXPECT_EQ(report->slots, 70 + 6 + 1);
    EXPECT_EQ(report->notices, 1);
    // The pool's 6 × 2.5 = 15 and the renewed bet's 7 remain staked, leaving 278 free of the 3 ×
    // 100 paid in.
    EXPECT_NEAR(report->freeFunds + report->staked, 300, 0.01);
}

}  // namespace
