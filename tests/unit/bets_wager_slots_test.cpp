// Storing wager slots in a bet and its continuation records, and walking them back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "bets/wager_slots.h"
#include "platform/journal.h"
#include "platform/transfer_faults.h"
#include "tests/unit/bets_file_fixture.h"

namespace {

class WagerSlots : public BetFileFixture {
protected:
    // Bet 1 of category 0, held as its author holds it, in betBuffer.
    void SetUp() override {
        BetFileFixture::SetUp();
        betBuffer = draftBet(0);
        ASSERT_EQ(appendNewBet(betBuffer), BetStatus::ok);
    }
    // The slot of player p with amount p + 0.5 as the logged-in player p; the status.
    BetStatus wager(int p) {
        CurrentPlayer.id = static_cast<int16_t>(p);
        return addWagerSlot(1, p + 0.5f, static_cast<int16_t>(p));
    }
    std::vector<WagerSlot> walk(const BetRecord& bet) {
        std::vector<WagerSlot> slots;
        EXPECT_EQ(walkWagerSlots(bet,
                                 [&](int index, const WagerSlot& slot, int16_t) {
                                     EXPECT_EQ(index, static_cast<int>(slots.size()));
                                     slots.push_back(slot);
                                     return true;
                                 }),
                  BetStatus::ok);
        return slots;
    }
};

TEST_F(WagerSlots, TheNinthSlotOpensTheFirstContinuationRecord) {
    for (int p = 0; p < 9; ++p) ASSERT_EQ(wager(p), BetStatus::ok);
    EXPECT_EQ(i16At(1, 24), 9) << "slotCount";
    EXPECT_EQ(i16At(1, 6), 2) << "firstContinuation";
    EXPECT_EQ(i16At(2, 0), 1) << "the first continuation record links back to the bet";
    EXPECT_EQ(i16At(2, 2), 0);
    EXPECT_EQ(i16At(2, 4), 8) << "slot 0: the ninth wager's player";
    EXPECT_EQ(+readContinuation(2).slots[0].amount, 8.5f);
    EXPECT_EQ(i16At(0, 0), 2) << "lastRecord";
    EXPECT_EQ(betBuffer.slotCount, 9);
    EXPECT_EQ(betBuffer.firstContinuation, 2);
    EXPECT_TRUE(lockedHere(1)) << "the caller's hold on the bet survives";
    EXPECT_FALSE(lockedHere(0));
}

TEST_F(WagerSlots, IndexSixtyFourOpensASecondRecordLinkedFromTheFirst) {
    for (int p = 0; p < 64; ++p) ASSERT_EQ(wager(p % 200), BetStatus::ok);
    EXPECT_EQ(i16At(2, 4 + 55 * 6), 63) << "index 63 is slot 55 of the first record";

    EXPECT_EQ(wager(64), BetStatus::ok);
    EXPECT_EQ(i16At(1, 24), 65) << "the bet's slot count";
    EXPECT_EQ(i16At(0, 0), 3) << "the allocation";
    EXPECT_EQ(i16At(3, 0), 2) << "the new record links back to the first";
    EXPECT_EQ(i16At(3, 2), 0);
    EXPECT_EQ(i16At(2, 2), 3) << "the first links to it";
    EXPECT_EQ(i16At(3, 4), 64);

    std::vector<WagerSlot> slots = walk(readBet(1));
    ASSERT_EQ(slots.size(), 65u);
    for (int i = 0; i < 65; ++i) EXPECT_EQ(slots[i].player, i);
}

// A bet walked before is walked again from memory but for the records that can have changed:
// the last one, which new slots fill, and one with a reservation, which its player takes in
// place. The walk's slots are checked against the bet's totals.
TEST_F(WagerSlots, AWalkOfABetWalkedBeforeReadsOnlyWhatCanHaveChanged) {
    // 121 slots of $1 for in three continuation records, but a reservation of player 10.
    CurrentPlayer.id = 1;
    for (int p = 0; p < 121; ++p) {
        ASSERT_EQ(addWagerSlot(1, p == 10 ? 0.0f : 1.0f, static_cast<int16_t>(p)), BetStatus::ok);
    }
    betBuffer.totalFor = 120;
    ASSERT_EQ(writeBackBet(1, betBuffer), BetStatus::ok);
    ASSERT_EQ(+walk(readBet(1))[10].amount, 0.0f);

    // Player 10 takes the reservation.
    CurrentPlayer.id = 10;
    betBuffer = readBet(1);
    betBuffer.totalFor = 121;
    ASSERT_EQ(addWagerSlot(1, 1.0f, 10), BetStatus::ok);
    ASSERT_EQ(writeBackBet(1, betBuffer), BetStatus::ok);

    int reads = 0;
    platform::setTransferHook([&](const platform::SharedFile& file, platform::Transfer transfer,
                                  uint32_t, size_t) -> std::optional<platform::TransferFault> {
        reads += transfer == platform::Transfer::read && file.path() == betsPath;
        return std::nullopt;
    });
    const BetRecord bet = readBet(1);
    const std::vector<WagerSlot> slots = walk(bet);
    platform::setTransferHook(nullptr);
    ASSERT_EQ(slots.size(), 121u);
    EXPECT_EQ(+slots[10].amount, 1.0f) << "the reservation taken";
    EXPECT_EQ(reads, 1 + 3) << "the bet, the header, the first record and the last";

    // Slots that no longer add up to the totals (a record and the bet changed in a way no
    // booking changes them) make the walk read every record again.
    ContinuationRecord first = readContinuation(bet.firstContinuation);
    first.slots[1].amount = 2.0f;
    betBuffer = bet;
    betBuffer.totalFor = 122;
    platform::Transaction transaction;
    ASSERT_EQ(transaction.begin(), platform::LockResult::granted);
    ASSERT_TRUE(writeContinuation(bet.firstContinuation, first));
    ASSERT_EQ(writeBackBet(1, betBuffer), BetStatus::ok);
    ASSERT_TRUE(transaction.commit());
    EXPECT_EQ(+walk(readBet(1))[9].amount, 2.0f);
}

TEST_F(WagerSlots, AReservedSlotOfTheLoggedInPlayerIsReused) {
    // Invitations by the author (player 1): players 5 at index 3 and 7 at index 10.
    CurrentPlayer.id = 1;
    for (int16_t invited : {20, 21, 22, 5, 23, 24, 25, 26, 27, 28, 7}) {
        ASSERT_EQ(addWagerSlot(1, 0.0f, invited), BetStatus::ok);
    }
    ASSERT_EQ(i16At(1, 24), 11);
    for (auto [player, index] : {std::pair{5, 3}, std::pair{7, 10}}) {
        SCOPED_TRACE(player);
        betBuffer = readBet(1);
        CurrentPlayer.id = static_cast<int16_t>(player);
        ASSERT_EQ(addWagerSlot(1, -12.0f, static_cast<int16_t>(player)), BetStatus::ok);
        std::vector<WagerSlot> slots = walk(readBet(1));
        ASSERT_EQ(slots.size(), 11u) << "slotCount stays";
        EXPECT_EQ(slots[index].player, player);
        EXPECT_EQ(+slots[index].amount, -12.0f);
    }
    // A player without a reservation gets a new slot at the end, though he names another.
    betBuffer = readBet(1);
    CurrentPlayer.id = 9;
    ASSERT_EQ(addWagerSlot(1, 3.0f, 9), BetStatus::ok);
    std::vector<WagerSlot> slots = walk(readBet(1));
    ASSERT_EQ(slots.size(), 12u);
    EXPECT_EQ(slots[11].player, 9);
}

TEST_F(WagerSlots, AFullFileRefusesANewContinuationRecordAndWritesNothing) {
    for (int p = 0; p < 8; ++p) ASSERT_EQ(wager(p), BetStatus::ok);
    BetFileHeader header = readBetHeader();
    header.lastRecord = kMaxRecordNumber;
    putHeader(header);
    const std::vector<uint8_t> before = betFileBytes();
    EXPECT_EQ(wager(8), BetStatus::full);
    EXPECT_EQ(messages, std::vector<std::string>{"The bet file is full."});
    EXPECT_EQ(betFileBytes(), before);
    EXPECT_FALSE(lockedHere(0));
}

// A damaged slot chain: the message, nothing written, and walks that end.
TEST_F(WagerSlots, DamagedChainsEndTheWalkAndStoreNothing) {
    for (int p = 0; p < 70; ++p) ASSERT_EQ(wager(p), BetStatus::ok);  // records 2 and 3
    struct Case {
        const char* name;
        void (*damage)(BetRecord& bet, ContinuationRecord& second);
        const char* message;
    };
    const Case cases[] = {
        {"negative slotCount", [](BetRecord& b, ContinuationRecord&) { b.slotCount = -1; },
         "The bet file is damaged."},
        {"link beyond the file",
         [](BetRecord& b, ContinuationRecord&) { b.firstContinuation = 99; },
         "The bet file is damaged."},
        {"link to the bet", [](BetRecord& b, ContinuationRecord&) { b.firstContinuation = 1; },
         "The bet file is damaged."},
        {"chain that loops",
         [](BetRecord& b, ContinuationRecord& s) {
             s.nextLink = 2;
             b.slotCount = 8 + 56 * 5;
         },
         "The bet file is damaged."},
        {"chain that ends early",
         [](BetRecord& b, ContinuationRecord&) { b.slotCount = 8 + 56 * 2 + 1; }, "Link Error"},
        {"player id beyond the accounts",
         [](BetRecord&, ContinuationRecord& s) { s.slots[1].player = 256; },
         "The bet file is damaged."},
    };
    const BetRecord sound = readBet(1);
    const ContinuationRecord second = readContinuation(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BetRecord bet = sound;
        ContinuationRecord damaged = second;
        c.damage(bet, damaged);
        inTransaction([&] {
            writeBet(1, bet);
            writeContinuation(3, damaged);
        });
        const std::vector<uint8_t> before = betFileBytes();
        messages.clear();

        int visited = 0;
        EXPECT_NE(walkWagerSlots(bet, [&](int, const WagerSlot&, int16_t) { return ++visited; }),
                  BetStatus::ok);
        EXPECT_LE(visited, 8 + 56 * 2);
        betBuffer = bet;
        EXPECT_NE(wager(150), BetStatus::ok);
        EXPECT_EQ(messages, (std::vector<std::string>{c.message, c.message}));
        EXPECT_EQ(betFileBytes(), before);
        EXPECT_FALSE(lockedHere(0));
    }
}

// A station died after raising a bet's slotCount for a continuation record it never wrote: the
// reader that meets the missing record first undoes the dead station's change, and says so
// instead of calling the file damaged.
TEST_F(WagerSlots, AReaderThatMeetsAChangeLeftHalfDoneUndoesItFirst) {
    for (int p = 0; p < 8; ++p) ASSERT_EQ(wager(p), BetStatus::ok);
    unlockBetRecord(1);  // the parent holds nothing its child's open shares
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        closeBetFile();
        if (!openBetFile()) ::_exit(2);
        platform::Transaction transaction;
        if (transaction.begin() != platform::LockResult::granted) ::_exit(3);
        BetRecord bet = readBet(1);
        bet.slotCount = 9;
        writeBet(1, bet);
        closeBetFile();  // which writes what the transaction gathered for it
        ::_exit(0);      // dies before the continuation record and the commit
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(i16At(1, 24), 9) << "the change is half done";

    messages.clear();
    EXPECT_EQ(walkWagerSlots(readBet(1), [](int, const WagerSlot&, int16_t) { return true; }),
              BetStatus::linkError);
    EXPECT_EQ(messages,
              std::vector<std::string>{"A change that another station left unfinished has been "
                                       "undone. Please try again."});
    EXPECT_EQ(i16At(1, 24), 8);
    EXPECT_EQ(walk(readBet(1)).size(), 8u);
}

}  // namespace
