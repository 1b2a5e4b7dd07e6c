// Two stations at once: one appends bets (recycling settled ones) while the other walks the
// category chain without a lock, as the bet browser does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/unit/bets_file_fixture.h"

namespace {

using TwoStations = BetFileFixture;

TEST_F(TwoStations, AWalkerNeverReachesARecordThatIsNotYetWritten) {
    constexpr int kSettled = 40;
    constexpr int kAppended = 1500;
    for (int i = 0; i < kSettled; ++i) append(1);
    for (int16_t n = 1; n <= kSettled; ++n) ASSERT_EQ(settle(n), BetStatus::ok);

    const pid_t appender = ::fork();
    ASSERT_GE(appender, 0);
    if (appender == 0) {
        closeBetFile();  // a station of its own: its own open, its own locks
        int status = openBetFile() ? 0 : 2;
        for (int i = 0; i < kAppended && status == 0; ++i) {
            BetRecord bet = draftBet(0);
            std::snprintf(bet.proposition, sizeof bet.proposition, "bet %d", i);
            if (appendNewBet(bet) != BetStatus::ok) status = 1;
            unlockBetRecord(bet.number);
        }
        ::_exit(status);
    }

    platform::SharedFile walker;
    ASSERT_TRUE(walker.open(betsPath, false));
    auto read = [&](int n, uint8_t* bytes) {
        return walker.readAt(betRecordOffset(n), bytes, kBetRecordSize);
    };
    int16_t last = 0;  // the last bet of the chain seen so far
    int seen = 0;
    int status = -1;
    for (bool appending = true; appending;) {
        appending = ::waitpid(appender, &status, WNOHANG) == 0;
        uint8_t bytes[kBetRecordSize];
        ASSERT_EQ(read(last, bytes), static_cast<long>(kBetRecordSize));
        int16_t next = last == 0 ? decodeBetFileHeader(bytes).categoryHead[0]
                                 : decodeBetRecord(bytes).nextLink;
        while (next != 0) {
            ASSERT_EQ(read(next, bytes), static_cast<long>(kBetRecordSize))
                << "bet " << next << " is linked before it is written";
            const BetRecord bet = decodeBetRecord(bytes);
            ASSERT_EQ(bet.number, next) << "a record linked before it is written";
            ASSERT_EQ(bet.category, 0) << "a recycled settled bet linked before it is written";
            ASSERT_EQ(betState(bet), bsPending);
            ASSERT_EQ(bet.prevLink, last);
            ASSERT_LE(++seen, kAppended);
            last = next;
            next = bet.nextLink;
        }
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(seen, kAppended);
    EXPECT_EQ(readBetHeader().unsettledCount, kAppended);
}

}  // namespace
