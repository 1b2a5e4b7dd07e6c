// Handing out records, appending bets to their category chains, moving settled bets to the
// settled chain, and writing back a bet read earlier, checked in the file's bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

#include "common/panel_texts.h"
#include "platform/journal.h"
#include "platform/transfer_faults.h"
#include "tests/unit/bets_file_fixture.h"

namespace {

using BetChains = BetFileFixture;

// Byte offsets within record 0, the header. Heads and tails are i16 values, 64 of each: heads from
// 4, tails from 4 + 128 = 132, then the two ends of the settled chain and the count of unsettled
// bets. Category 5 thus has its head at 14 and its tail at 142. The tests read these bytes through
// i16At, past the decoder, so a shifted layout shows.
constexpr size_t kHeadAt = 4;
constexpr size_t kTailAt = 132;
constexpr size_t kSettledHeadAt = 260;
constexpr size_t kSettledTailAt = 262;
constexpr size_t kUnsettledAt = 264;

TEST_F(BetChains, TheFirstBetGetsRecordOneAndIsItsCategoryChain) {
    BetRecord bet = draftBet(5);
    // On success the new record comes back locked and record 0 released. Unlocking the bet is up
    // to the caller; the fixture's append() does it for the tests that don't look at the lock.
    ASSERT_EQ(appendNewBet(bet), BetStatus::ok);
    EXPECT_EQ(bet.number, 1);
    EXPECT_TRUE(lockedHere(1)) << "the author keeps the new bet until his invitations are done";
    unlockBetRecord(1);
    EXPECT_FALSE(lockedHere(1));
    EXPECT_FALSE(lockedHere(0));

    ASSERT_EQ(betFileBytes().size(), 2 * kBetRecordSize);
    EXPECT_EQ(i16At(0, 0), 1) << "lastRecord";
    EXPECT_EQ(i16At(0, kHeadAt + 2 * 5), 1);
    EXPECT_EQ(i16At(0, kTailAt + 2 * 5), 1);
    EXPECT_EQ(i16At(0, kUnsettledAt), 1);
    EXPECT_EQ(outcomesText, "1");
    // A link of 0 means no neighbour. It cannot be mistaken for a bet, because record 0 is the
    // header.
    EXPECT_EQ(i16At(1, 0), 0) << "prevLink";
    EXPECT_EQ(i16At(1, 2), 0) << "nextLink";
    EXPECT_EQ(i16At(1, 10), 5) << "category";
    EXPECT_EQ(i16At(1, 12), 1) << "number";
}

TEST_F(BetChains, LaterBetsJoinTheTailOfTheirOwnCategory) {
    // The result is the chain 1-3 in category 0 and bet 2 alone in category 1, whose head and tail
    // lie one i16 further on.
    append(0);
    append(1);
    append(0);
    EXPECT_EQ(i16At(0, kHeadAt), 1);
    EXPECT_EQ(i16At(0, kTailAt), 3);
    EXPECT_EQ(i16At(0, kHeadAt + 2), 2);
    EXPECT_EQ(i16At(0, kTailAt + 2), 2);
    EXPECT_EQ(i16At(1, 2), 3) << "the old tail links forward";
    EXPECT_EQ(i16At(3, 0), 1) << "the new bet links back";
    EXPECT_EQ(i16At(2, 0), 0);
    EXPECT_EQ(i16At(2, 2), 0);
    // This count runs over all categories, unlike the heads and tails.
    EXPECT_EQ(i16At(0, kUnsettledAt), 3);
}

TEST_F(BetChains, SettlingUnlinksTheBetAndAppendsItToTheSettledChain) {
    // Four bets allow an unlinking at each kind of place: the middle, the head, the tail and the
    // last one left. Category 2 puts their head and tail 4 bytes into the two tables.
    for (int i = 0; i < 4; ++i) append(2);  // 1 2 3 4
    BetRecord bet = readBet(2);
    // The state shares its field with higher bits, set here so that a settlement which overwrites
    // the whole field is noticed.
    bet.state = 0xA0 | bsOpen;
    inTransaction([&] { writeBet(2, bet); });

    // Taking 2 out of 1-2-3-4 must join 1 and 3 in both directions.
    ASSERT_EQ(settle(2, brFalse), BetStatus::ok);  // the middle
    bet = readBet(2);
    EXPECT_EQ(bet.result, brFalse);
    EXPECT_EQ(bet.state, 0xA0 | bsSettled) << "the high bits stay";
    EXPECT_EQ(bet.nextLink, 0);
    EXPECT_EQ(i16At(1, 2), 3);
    EXPECT_EQ(i16At(3, 0), 1);
    EXPECT_EQ(i16At(0, kSettledHeadAt), 2);
    EXPECT_EQ(i16At(0, kSettledTailAt), 2);

    // Bet 3 becomes the head, so its link back has to turn 0 along with the change in the header.
    ASSERT_EQ(settle(1), BetStatus::ok);  // the head
    EXPECT_EQ(i16At(0, kHeadAt + 4), 3);
    EXPECT_EQ(i16At(3, 0), 0);
    ASSERT_EQ(settle(4), BetStatus::ok);  // the tail
    EXPECT_EQ(i16At(0, kTailAt + 4), 3);
    EXPECT_EQ(i16At(3, 2), 0);
    ASSERT_EQ(settle(3), BetStatus::ok);  // the only one left
    EXPECT_EQ(i16At(0, kHeadAt + 4), 0);
    EXPECT_EQ(i16At(0, kTailAt + 4), 0);

    // The settled chain keeps the order of settling, 2-1-4-3, followed here through nextLink at
    // byte 2 of each record.
    EXPECT_EQ(i16At(0, kSettledHeadAt), 2);
    EXPECT_EQ(i16At(2, 2), 1);
    EXPECT_EQ(i16At(1, 2), 4);
    EXPECT_EQ(i16At(4, 2), 3);
    EXPECT_EQ(i16At(0, kSettledTailAt), 3);
    EXPECT_EQ(i16At(0, kUnsettledAt), 0);
}

TEST_F(BetChains, APoolKeepsItsWinningOutcome) {
    BetRecord pool = draftBet(0);
    pool.kind = bkPool;
    pool.oddsFor = 12;
    ASSERT_EQ(appendNewBet(pool), BetStatus::ok);
    unlockBetRecord(1);
    // The third argument, the winning outcome, lands in oddsAgainst; oddsFor has to keep the 12 it
    // was created with.
    ASSERT_EQ(settle(1, brTrue, 7), BetStatus::ok);
    EXPECT_EQ(readBet(1).oddsAgainst, 7);
    EXPECT_EQ(readBet(1).oddsFor, 12);
}

TEST_F(BetChains, NewBetsRecycleTheOldestSettledBetsThenExtendTheFile) {
    for (int i = 0; i < 3; ++i) append(0);
    // The settled chain works as a queue: settled bets join at the tail and new bets take the
    // head. Bet 1 is therefore reused before bet 2.
    settle(1);
    settle(2);

    EXPECT_EQ(append(4), 1) << "the oldest settled bet, its number kept";
    EXPECT_EQ(i16At(0, kSettledHeadAt), 2);
    EXPECT_EQ(i16At(1, 10), 4);
    EXPECT_EQ(readBet(1).result, brNone);
    EXPECT_EQ(append(4), 2);
    // Head 0 alone marks the settled chain as empty. The tail goes on naming record 2, which is by
    // now a live bet of category 4.
    EXPECT_EQ(i16At(0, kSettledHeadAt), 0);
    EXPECT_EQ(i16At(0, kSettledTailAt), 2) << "the tail is left stale";
    EXPECT_EQ(i16At(0, kHeadAt + 8), 1);
    EXPECT_EQ(i16At(1, 2), 2);

    const std::vector<uint8_t> before = betFileBytes();
    // Trusting the stale tail here would link bet 3 behind record 2 and so corrupt the chain of
    // category 4. The head of 0 must start a new chain instead.
    ASSERT_EQ(settle(3), BetStatus::ok);
    EXPECT_EQ(i16At(0, kSettledHeadAt), 3) << "a new settled chain";
    EXPECT_EQ(i16At(0, kSettledTailAt), 3);
    const std::vector<uint8_t> after = betFileBytes();
    EXPECT_TRUE(std::equal(before.begin() + 2 * kBetRecordSize, before.begin() + 3 * kBetRecordSize,
                           after.begin() + 2 * kBetRecordSize))
        << "the record the stale tail names is not touched";

    // Record 3, just settled, is used up first; after that lastRecord grows from 3 to 4.
    EXPECT_EQ(append(0), 3);
    EXPECT_EQ(append(0), 4) << "nothing settled: a record at the end";
    EXPECT_EQ(i16At(0, 0), 4);
}

TEST_F(BetChains, AFullFileRefusesANewBetAndWritesNothing) {
    BetFileHeader header{};
    // The header merely claims the highest record number, so the file stays small. Its settledHead
    // is 0, which leaves neither a settled bet to reuse nor room to grow.
    header.lastRecord = kMaxRecordNumber;
    putHeader(header);
    const std::vector<uint8_t> before = betFileBytes();
    BetRecord bet = draftBet(0);
    EXPECT_EQ(appendNewBet(bet), BetStatus::full);
    EXPECT_EQ(messages, std::vector<std::string>{"The bet file is full."});
    EXPECT_EQ(betFileBytes(), before);
    EXPECT_FALSE(lockedHere(0));
}

// Damage found before the first write: the message, nothing written, no lock kept.
TEST_F(BetChains, DamagedLinksEndTheActionUntouched) {
    struct Case {
        const char* name;
        // A case may spoil the header, record 2 as the tail of category 0, or the draft. These are
        // plain function pointers, so the lambdas cannot capture anything.
        void (*damage)(BetFileHeader& header, BetRecord& tail, BetRecord& draft);
    };
    // The sound file has lastRecord 2, so 9 and 40 point past it. A tail must have nextLink 0,
    // record 1 is still pending and so cannot be reused, and categories run from 0 to 63.
    const Case cases[] = {
        {"tail beyond the file",
         [](BetFileHeader& h, BetRecord&, BetRecord&) { h.categoryTail[0] = 9; }},
        {"negative tail", [](BetFileHeader& h, BetRecord&, BetRecord&) { h.categoryTail[0] = -3; }},
        {"tail that links on", [](BetFileHeader&, BetRecord& t, BetRecord&) { t.nextLink = 1; }},
        {"settled head beyond the file",
         [](BetFileHeader& h, BetRecord&, BetRecord&) { h.settledHead = 40; }},
        {"settled head that is no settled bet",
         [](BetFileHeader& h, BetRecord&, BetRecord&) { h.settledHead = 1; }},
        {"category 64", [](BetFileHeader&, BetRecord&, BetRecord& d) { d.category = 64; }},
        {"negative lastRecord",
         [](BetFileHeader& h, BetRecord&, BetRecord&) { h.lastRecord = -2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeBetFile();
        // A new file for each case keeps the damage of one from reaching the next.
        std::filesystem::remove(betsPath);
        ASSERT_TRUE(openBetFile());
        append(0);
        append(0);
        BetFileHeader header = readBetHeader();
        BetRecord tail = readBet(2);
        BetRecord draft = draftBet(0);
        c.damage(header, tail, draft);
        inTransaction([&] { writeBet(2, tail); });
        putHeader(header);
        // Copied after the damage is written, so the damaged bytes are what must survive.
        const std::vector<uint8_t> before = betFileBytes();
        messages.clear();

        EXPECT_EQ(appendNewBet(draft), BetStatus::damaged);
        EXPECT_EQ(messages, std::vector<std::string>{"The bet file is damaged."});
        EXPECT_EQ(betFileBytes(), before);
        EXPECT_FALSE(lockedHere(0));
        // Record 3, lastRecord plus one, is where the new bet would have gone.
        EXPECT_FALSE(lockedHere(3));
    }
}

TEST_F(BetChains, SettlingABetItsNeighboursDoNotLinkToChangesNothing) {
    for (int i = 0; i < 3; ++i) append(0);
    // Bet 2 still names 1 and 3 as its neighbours, but bet 1 now leads straight to 3. Settling has
    // to compare the links from both sides before its first write.
    BetRecord before = readBet(1);
    before.nextLink = 3;  // skips bet 2
    inTransaction([&] { writeBet(1, before); });
    const std::vector<uint8_t> bytes = betFileBytes();
    EXPECT_EQ(settle(2), BetStatus::damaged);
    EXPECT_EQ(betFileBytes(), bytes);
    EXPECT_EQ(settle(9), BetStatus::damaged) << "beyond the file";
    EXPECT_EQ(betFileBytes(), bytes);
}

TEST_F(BetChains, AWaitForAnotherStationsRecordZeroEndsBeforeAnythingIsWritten) {
    // Without a way to abandon (outside an action), the wait ends with the other station.
    platform::SharedFile other;
    ASSERT_TRUE(other.open(betsPath, false));
    ASSERT_EQ(other.tryLock(0, kBetRecordSize), platform::LockResult::granted);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // One record is the header alone; an append that had not waited would have made it two.
        EXPECT_EQ(betFileBytes().size(), kBetRecordSize) << "nothing written while waiting";
        other.unlock(0, kBetRecordSize);
    });
    EXPECT_EQ(append(0), 1);
    release.join();
}

TEST_F(BetChains, WritingBackAnEarlierCopyKeepsTheLinksTheFileHoldsNow) {
    append(0);
    BetRecord shown = readBet(1);  // on screen at this station, nextLink 0
    // The changed amount marks this copy: the other station writes 0 there, so the checks at the
    // end show which copy each field came from.
    shown.totalFor = 25.0f;

    // Another station appends while this one waits for the write lock to write its copy back.
    platform::SharedFile other;
    ASSERT_TRUE(other.open(betsPath, false));
    // Set once the station holds the write lock. The main thread spins on it, so that writeBackBet
    // cannot get in first.
    std::atomic<bool> begun{false};
    std::thread station([&] {
        platform::Transaction transaction;  // the thread's own, as another station's
        ASSERT_EQ(transaction.begin(), platform::LockResult::granted);
        begun = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        BetRecord next = draftBet(0);
        next.prevLink = 1;
        next.number = 2;
        uint8_t bytes[kBetRecordSize];
        encodeBetRecord(next, bytes);
        // Bet 2 is written before bet 1 links to it, the order on which a reader without a lock
        // depends.
        other.writeAt(betRecordOffset(2), bytes, kBetRecordSize);
        BetRecord first = shown;
        first.totalFor = 0;
        first.nextLink = 2;
        encodeBetRecord(first, bytes);
        other.writeAt(betRecordOffset(1), bytes, kBetRecordSize);
        transaction.commit();
    });
    while (!begun) std::this_thread::yield();
    // Writing the copy as it stands would set nextLink back to 0 and cut bet 2 off the chain. The
    // links are taken from the file after the wait, the amount from the copy.
    EXPECT_EQ(writeBackBet(1, shown), BetStatus::ok);
    station.join();
    EXPECT_EQ(readBet(1).nextLink, 2);
    EXPECT_EQ(readBet(1).totalFor, 25.0f);
    // The caller's copy receives the link as well, so it matches the file afterwards.
    EXPECT_EQ(shown.nextLink, 2);
}

TEST_F(BetChains, ARecordBeyondTheEndAbortsTheProgramWithTheReadFailure) {
    ASSERT_EQ(lockBetRecord(0), platform::LockResult::granted);
    // A lock may cover bytes past the end of the file, so record 4 can be locked although the file
    // holds just the header.
    ASSERT_EQ(lockBetRecord(4), platform::LockResult::granted);
    // The fixture turns the end of the program into this exception, which makes the exit status
    // and the locks left behind open to checking.
    try {
        readBet(4);
        ADD_FAILURE() << "readBet returned";
    } catch (const Aborted& aborted) {
        EXPECT_EQ(aborted.status, 3);
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to read bet file."});
    EXPECT_FALSE(lockedHere(0)) << "the locks are given back first";
    EXPECT_FALSE(lockedHere(4));
}

TEST_F(BetChains, AReadFailureInAScanLetsGoOfTheWriteLockBeforeItsMessage) {
    // Starts as true, so the test also fails if no message is given at all.
    bool heldAtMessage = true;
    platform::setMessageHook(
        [&](platform::MessageKind, const std::string&) { heldAtMessage = writeLockedHere(); });
    try {
        // Leaving the try block destroys this guard before the handler runs, so a check of the
        // lock there would prove nothing. The hook samples it while the message is being given.
        const platform::ReadingLock betweenChanges;
        ASSERT_EQ(betweenChanges.result(), platform::LockResult::granted);
        ASSERT_TRUE(writeLockedHere());
        readBet(4);
        ADD_FAILURE() << "readBet returned";
    } catch (const Aborted& aborted) {
        EXPECT_EQ(aborted.status, 3);
    }
    EXPECT_FALSE(heldAtMessage) << "other stations' changes wait for no message box";
}

TEST_F(BetChains, AFailedWriteRollsTheAppendBackAndTheStationGoesOn) {
    append(0);
    const std::vector<uint8_t> before = betFileBytes();
    // A full disk: the new record, the second record of the file, gets half its bytes.
    platform::setTransferHook([](const platform::SharedFile& file, platform::Transfer transfer,
                                 uint32_t offset,
                                 size_t count) -> std::optional<platform::TransferFault> {
        if (transfer != platform::Transfer::read && file.path() == betsPath &&
            offset == betRecordOffset(2)) {
            // Half the record reaches the file before the error, so the append has torn bytes to
            // undo and cannot merely stop.
            return platform::TransferFault{count / 2, ENOSPC};
        }
        return std::nullopt;
    });
    BetRecord bet = draftBet(0);
    EXPECT_EQ(appendNewBet(bet), BetStatus::unwritten);
    platform::setTransferHook(nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to write bet file."});
    // The comparison includes the length, so the half-written record must be cut off again.
    EXPECT_EQ(betFileBytes(), before);
    EXPECT_FALSE(lockedHere(0));
    // After a failure the caller has no lock to give back, unlike after a successful append.
    EXPECT_FALSE(lockedHere(2));
    // Number 2 is handed out again, which shows that lastRecord went back too.
    EXPECT_EQ(append(0), 2);
}

}  // namespace
