// Waits that the user gives up: nothing of the operation stays written and no lock it took is
// kept, whether the wait comes before its first write or after it.
#include <gtest/gtest.h>

#include <functional>

#include "bets/categories.h"
#include "bets/category_creation.h"
#include "bets/wager_slots.h"
#include "platform/journal.h"
#include "tests/unit/bets_file_fixture.h"

namespace {

class Abandoning : public BetFileFixture {
protected:
    void SetUp() override {
        BetFileFixture::SetUp();
        openCategoryFile();
        loadCategories(0);
        ASSERT_TRUE(other.open(betsPath, false));
        platform::setAbandonHook([] { return true; });  // the user presses Esc at once
    }
    void TearDown() override {
        platform::setAbandonHook(nullptr);
        BetFileFixture::TearDown();
    }
    // Another station holds record n.
    void holdElsewhere(int n) {
        ASSERT_EQ(other.tryLock(betRecordOffset(n), kBetRecordSize), platform::LockResult::granted);
    }
    std::vector<uint8_t> bothFiles() const {
        std::vector<uint8_t> bytes = betFileBytes();
        std::vector<uint8_t> cats = fileBytes(categoriesPath);
        bytes.insert(bytes.end(), cats.begin(), cats.end());
        return bytes;
    }

    platform::SharedFile other;
};

// Another station holds record 0, or the write lock for an operation that takes no lock of
// record 0 (its write lock stands for it).
TEST_F(Abandoning, AnOperationWaitingForRecordZeroOrTheWriteLockWritesNothing) {
    betBuffer = draftBet(0);
    ASSERT_EQ(appendNewBet(betBuffer), BetStatus::ok);  // bet 1, held as its author holds it
    const struct {
        const char* name;
        bool writeLock;
        std::function<bool()> abandoned;
    } operations[] = {
        {"appending", false,
         [] {
             BetRecord bet = draftBet(0);
             return appendNewBet(bet) == BetStatus::abandoned;
         }},
        {"adding a slot", true, [] { return addWagerSlot(1, 5.0f, 3) == BetStatus::abandoned; }},
        {"writing back", true,
         [] { return writeBackBet(1, betBuffer) == BetStatus::abandoned; }},
        {"creating a category", false,
         [] { return createCategory("Golf").outcome == CategoryOutcome::abandoned; }},
    };
    platform::SharedFile journal;
    ASSERT_TRUE(journal.open(platform::journalPath(), true));
    for (const auto& op : operations) {
        SCOPED_TRACE(op.name);
        if (op.writeLock) {
            ASSERT_EQ(journal.tryLock(0, 1), platform::LockResult::granted);
        } else {
            holdElsewhere(0);
        }
        const std::vector<uint8_t> before = bothFiles();
        {
            platform::ActionScope action;
            EXPECT_TRUE(op.abandoned());
        }
        EXPECT_EQ(bothFiles(), before);
        EXPECT_TRUE(lockedHere(1)) << "the caller's hold stays";
        journal.unlockAll();
        other.unlockAll();
    }
}

// A station whose header was stale shows lastRecord + 1 and waits for the write lock: the
// append tries that record once and ends saying so, instead of waiting for it.
TEST_F(Abandoning, AppendingNeverWaitsForTheRecordItWouldHandOut) {
    holdElsewhere(1);
    BetRecord bet = draftBet(0);
    const std::vector<uint8_t> before = betFileBytes();
    {
        platform::ActionScope action;
        EXPECT_EQ(appendNewBet(bet), BetStatus::inUse);
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Bet #1 is in use at another station."});
    EXPECT_EQ(betFileBytes(), before);
    EXPECT_FALSE(lockedHere(0));
}

// A settled bet may stay on a screen as long as its viewer likes: the allocation that would
// recycle it takes a record at the end of the file instead of waiting for it.
TEST_F(Abandoning, AppendingPassesOverASettledBetShownElsewhere) {
    append(0);
    append(0);
    ASSERT_EQ(settle(1), BetStatus::ok);
    holdElsewhere(1);  // shown under Bets / Settled
    BetRecord bet = draftBet(0);
    {
        platform::ActionScope action;  // any wait would be given up at once
        EXPECT_EQ(appendNewBet(bet), BetStatus::ok);
    }
    EXPECT_EQ(bet.number, 3);
    EXPECT_EQ(readBetHeader().settledHead, 1);
    EXPECT_EQ(readBetHeader().lastRecord, 3);
    EXPECT_EQ(readBet(1).number, 1) << "the settled bet is left alone";
}

}  // namespace
