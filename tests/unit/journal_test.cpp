// The change journal: its entries' bytes, rollback in the station and by the next one after a
// station dies, and the failures that fail a transaction.
#include "platform/journal.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/journal_format.h"
#include "platform/transfer_faults.h"
#include "platform/user_message.h"
#include "tests/unit/child_process.h"
#include "tests/unit/scratch_dir.h"

namespace {

using platform::encodeJournalEntry;
using platform::JournalEntry;
using platform::LockResult;
using platform::SharedFile;
using platform::Transaction;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Each case puts a second entry behind a header and a good first entry. The first must come back
// whatever follows it; the second only when it is whole, unchanged, written with the header's salt
// and consistent in itself.
TEST(JournalFormat, TheJournalEndsAtTheFirstEntryThatDoesNotHold) {
    constexpr uint64_t kSalt = 0x1234567890ABCDEF;
    // File name, offset, length of the range, size of the file before the change, old bytes. Here
    // bytes 344 to 687 of a 1032-byte file are replaced, so all 344 old bytes are kept.
    const JournalEntry first{"wg_bets.dat", 344, 344, 1032, std::vector<uint8_t>(344, 7)};
    // A range of 19 bytes starting at the end of a 38-byte file: nothing was there before, so
    // there are no old bytes to keep.
    const JournalEntry second{"wg_note.dat", 38, 19, 38, {}};
    std::vector<uint8_t> one = platform::encodeJournalHeader(kSalt);
    const std::vector<uint8_t> firstBytes = encodeJournalEntry(first, kSalt);
    one.insert(one.end(), firstBytes.begin(), firstBytes.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> secondBytes;
        size_t entries;
    };
    std::vector<uint8_t> flipped = encodeJournalEntry(second, kSalt);
    flipped[30] ^= 1;
    std::vector<uint8_t> cut = encodeJournalEntry(second, kSalt);
    cut.pop_back();
    // The last two are encoded properly, with the right salt, and fail by their contents alone: 4
    // old bytes from a file that held 2, and 2 old bytes for a range of 1. The one with salt + 1
    // stands for an entry left behind the current ones by an earlier, longer change.
    const Case cases[] = {
        {"whole", encodeJournalEntry(second, kSalt), 2},
        {"cut short", cut, 1},
        {"a byte changed", flipped, 1},
        {"an earlier change's", encodeJournalEntry(second, kSalt + 1), 1},
        {"old bytes beyond the file",
         encodeJournalEntry({"wg_note.dat", 0, 4, 2, bytesOf("ab!!")}, kSalt), 1},
        {"old bytes beyond the range",
         encodeJournalEntry({"wg_note.dat", 0, 1, 9, bytesOf("ab")}, kSalt), 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> journal = one;
        journal.insert(journal.end(), c.secondBytes.begin(), c.secondBytes.end());
        const std::vector<JournalEntry> entries =
            platform::decodeJournal(journal.data(), journal.size());
        ASSERT_EQ(entries.size(), c.entries) << c.name;
        EXPECT_EQ(entries[0], first) << c.name;
        if (c.entries == 2) {
            EXPECT_EQ(entries[1], second);
        }
        // A cleared header: the same bytes are an empty journal.
        std::fill(journal.begin(), journal.begin() + platform::kJournalHeaderSize, 0);
        EXPECT_TRUE(platform::decodeJournal(journal.data(), journal.size()).empty()) << c.name;
    }
}

// Gives each test a scratch directory with the journal in it and a ten-byte data file, opened and
// put under the journal. What the program would tell the user is gathered in messages.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::useJournalIn(dir.path() + "/");
        // The hook captures this, so the previous one is kept and put back in TearDown before the
        // fixture goes.
        previous = platform::setMessageHook(
            [this](platform::MessageKind, const std::string& text) { messages.push_back(text); });
        write("wg_cats.dat", "0123456789");
        ASSERT_TRUE(file.open(path, false));
        // From here on file can be written only inside a transaction; the text is what the user is
        // told when a write to it fails.
        file.journalWrites("Unable to write test file.");
    }
    // Runs also when an ASSERT has ended the test early, so a hook that refers to a test's locals
    // does not stay set for the next test.
    void TearDown() override {
        platform::setTransferHook(nullptr);
        platform::setMessageHook(previous);
    }
    // Goes round the journal and rewrites the file in place, so that file, open since SetUp, sees
    // the new bytes.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    // A file that does not exist reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(dir.file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Empty means that the header does not hold; entries still lying behind a cleared header do
    // not count.
    bool journalEmpty() const {
        const std::string journal = read(platform::kJournalFileName);
        return !platform::journalHeaderHolds(reinterpret_cast<const uint8_t*>(journal.data()),
                                             journal.size());
    }
    // Overwrites, extends past the end, appends and cuts, inside the caller's transaction;
    // the file's bytes tell what landed.
    void changeEverything() {
        // From 0123456789 the steps give 01ab456789, 01ab4567XYZW, 01cd4567XYZW, 01cef567XYZW,
        // 01cef567XYZW++, 01cef and at last 01cef!, the text the tests expect after a commit.
        file.writeAt(2, "ab", 2);
        file.writeAt(8, "XYZW", 4);
        file.writeAt(2, "cd", 2);  // the range saved already
        file.writeAt(3, "ef", 2);  // partly saved: the byte past it is journalled too
        file.append("++", 2);
        file.truncate(5);
        file.append("!", 1);
    }

    ScratchDir dir;
    // Initialised from dir, which therefore has to be declared before it.
    std::string path = dir.file("wg_cats.dat");
    SharedFile file;
    std::vector<std::string> messages;
    platform::MessageHook previous;
};

TEST_F(JournalTest, AJournalledFileIsWrittenOnlyInsideATransaction) {
    EXPECT_EQ(file.writeAt(0, "x", 1), -1);
    EXPECT_EQ(errno, EPERM);
    SharedFile plain;  // not a data file: written as ever
    ASSERT_TRUE(plain.open(path, false));
    // The rule goes with the SharedFile object, not with the path: plain has the same file open,
    // but journalWrites was not called on it.
    EXPECT_EQ(plain.writeAt(0, "x", 1), 1);
    EXPECT_EQ(read("wg_cats.dat"), "x123456789");
}

// Synced (WAGORA_SYNC=1) or not, the same bytes land.
TEST_F(JournalTest, ACommittedChangeStaysAndARolledBackOneLeavesTheFileAsItWas) {
    for (const char* sync : {"0", "1"}) {
        SCOPED_TRACE(std::string("WAGORA_SYNC=") + sync);
        ::setenv("WAGORA_SYNC", sync, 1);
        // The second pass needs the start text again, since the first one ends with 01cef!
        // committed.
        write("wg_cats.dat", "0123456789");
        {
            Transaction transaction;
            ASSERT_EQ(transaction.begin(), LockResult::granted);
            changeEverything();
            // Part of this change reaches the disk before its end, so its old bytes must be in the
            // journal by now. A transaction of writeAt calls alone, as in the next test, leaves
            // the journal empty until its commit.
            EXPECT_FALSE(journalEmpty());
        }
        // The block ended without a commit, so the transaction's destructor has put everything
        // back, the file's length included.
        EXPECT_EQ(read("wg_cats.dat"), "0123456789");
        EXPECT_TRUE(journalEmpty());

        Transaction transaction;
        ASSERT_EQ(transaction.begin(), LockResult::granted);
        changeEverything();
        EXPECT_TRUE(transaction.commit());
        EXPECT_EQ(read("wg_cats.dat"), "01cef!");
        EXPECT_TRUE(journalEmpty());
        EXPECT_EQ(messages, std::vector<std::string>{});
    }
    ::unsetenv("WAGORA_SYNC");
}

TEST_F(JournalTest, ATransactionReadsARangeOnceAndWritesEachRangeOnceAtItsCommit) {
    // Declared before the transaction, so that it is still there for any transfer made while the
    // transaction ends.
    std::vector<std::string> transfers;
    // Called for each transfer with the file, the direction, the offset and the count; returning
    // nullopt lets the transfer go ahead as usual.
    platform::setTransferHook([&](const SharedFile& f, platform::Transfer transfer,
                                  uint32_t offset,
                                  size_t) -> std::optional<platform::TransferFault> {
        transfers.push_back(std::string(transfer == platform::Transfer::read ? "read " : "write ") +
                            (f.path() == path ? "data " : "journal ") + std::to_string(offset));
        return std::nullopt;
    });
    Transaction transaction;
    ASSERT_EQ(transaction.begin(), LockResult::granted);
    char bytes[4] = {};
    EXPECT_EQ(file.readAt(2, bytes, 4), 4);
    EXPECT_EQ(file.writeAt(3, "ab", 2), 2);
    // No second transfer: bytes 2 to 5 were read as 2345 and the write at 3 lies over them, giving
    // 2ab5.
    EXPECT_EQ(file.readAt(2, bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "2ab5") << "what it read, with what it wrote";
    EXPECT_EQ(file.writeAt(3, "cd", 2), 2);
    // Two bytes past the end of the ten-byte file: the size becomes 13, and bytes 10 and 11 read
    // as zeros before anything is written.
    EXPECT_EQ(file.writeAt(12, "!", 1), 1);
    EXPECT_EQ(file.size(), 13);
    // Only byte 9 comes from the disk here; the rest is the gap and the pending write. This is the
    // one other data read in the list below.
    EXPECT_EQ(file.readAt(9, bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("9\0\0!", 4));
    EXPECT_EQ(read("wg_cats.dat"), "0123456789") << "nothing lands before the commit";
    EXPECT_TRUE(journalEmpty());
    EXPECT_TRUE(transaction.commit());
    EXPECT_EQ(read("wg_cats.dat"), std::string("012cd56789\0\0!", 13));
    // The journal's one write holds the old bytes it read already; then each range once.
    EXPECT_EQ(transfers, (std::vector<std::string>{"read data 2", "read data 9",
                                                   "write journal 0", "write data 3",
                                                   "write data 12"}));
}

TEST_F(JournalTest, ANestedTransactionEndedWithoutCommitFailsTheOuterOne) {
    Transaction outer;
    ASSERT_EQ(outer.begin(), LockResult::granted);
    EXPECT_EQ(file.writeAt(0, "a", 1), 1);
    {
        // Granted although outer holds the lock: a nested transaction joins the change under way.
        Transaction inner;
        ASSERT_EQ(inner.begin(), LockResult::granted);
        EXPECT_EQ(file.writeAt(1, "b", 1), 1);
    }
    // inner's destructor ran without a commit. The whole change is marked as failed, because the
    // outer caller would otherwise commit half of what was meant.
    EXPECT_TRUE(platform::transactionFailed());
    EXPECT_EQ(file.writeAt(2, "c", 1), -1) << "a failed transaction writes nothing more";
    EXPECT_FALSE(outer.commit());
    EXPECT_EQ(read("wg_cats.dat"), "0123456789");
}

// A nested transaction's commit reports the whole change: false once anything in it failed.
TEST_F(JournalTest, ANestedCommitReportsTheFailureOfTheWhole) {
    Transaction outer;
    ASSERT_EQ(outer.begin(), LockResult::granted);
    {
        Transaction inner;
        ASSERT_EQ(inner.begin(), LockResult::granted);
        EXPECT_EQ(file.writeAt(1, "b", 1), 1);
        // The write before it succeeded, so it is this call alone that makes both commits return
        // false and brings the old bytes back.
        platform::failTransaction("Unable to write test file.");
        EXPECT_FALSE(inner.commit());
    }
    EXPECT_FALSE(outer.commit());
    EXPECT_EQ(read("wg_cats.dat"), "0123456789");
}

// With WAGORA_SYNC=1, as strace sees this test's own run of a change: every journal write is
// synced before a data file is written after it, and the data files are synced before the
// commit clears the journal's header.
TEST_F(JournalTest, WithSyncTheJournalIsSyncedBeforeTheDataAndTheDataBeforeTheCommit) {
    // The test starts itself again under strace with this variable set; that second run only makes
    // the change and returns, or it would start a third.
    if (std::getenv("WAGORA_TRACED_CHANGE")) {
        Transaction transaction;
        ASSERT_EQ(transaction.begin(), LockResult::granted);
        changeEverything();
        EXPECT_TRUE(transaction.commit());
        return;
    }
    if (::access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    const std::string log = dir.file("strace.log");
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options the caller has set are kept, with the leak setting added behind them.
    const std::string asanOptions = std::string(asan ? asan : "") + ":detect_leaks=0";
    const ProcessRun run = runProcess(
        {"/usr/bin/strace", "-f", "-y", "-e", "trace=fsync,fdatasync,write,pwrite64,ftruncate",
         "-o", log, std::filesystem::read_symlink("/proc/self/exe").string(),
         "--gtest_filter=JournalTest."
         "WithSyncTheJournalIsSyncedBeforeTheDataAndTheDataBeforeTheCommit"},
        // LeakSanitizer cannot run under ptrace: a sanitized build leaves leaks unchecked here.
        {{"WAGORA_SYNC", "1"}, {"WAGORA_TRACED_CHANGE", "1"}, {"ASAN_OPTIONS", asanOptions}});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // A small state machine over the log: a write to a file sets its flag, a sync of it clears the
    // flag. Data may be written only while the journal's flag is clear, and the commit may come
    // only while the data's flag is clear.
    bool journalUnsynced = false, dataUnsynced = false;
    int journalSyncs = 0, dataSyncs = 0, commits = 0;
    std::istringstream lines(read("strace.log"));
    for (std::string line; std::getline(lines, line);) {
        // With -y strace prints the path behind each descriptor in angle brackets, so the closing
        // one makes sure the name ends there.
        const bool journal = line.find("/wg_journal.dat>") != std::string::npos;
        const bool data = line.find("/wg_cats.dat>") != std::string::npos;
        const bool sync = line.find(" fsync(") != std::string::npos ||
                          line.find(" fdatasync(") != std::string::npos;
        // Syncs are sorted out first, since their lines name the file too and would otherwise be
        // taken for writes.
        if (journal && sync) {
            journalUnsynced = false;
            ++journalSyncs;
        } else if (data && sync) {
            dataUnsynced = false;
            ++dataSyncs;
        } else if (journal) {
            // The commit: the header cleared, 16 zero bytes at offset 0.
            if (line.find(", 16, 0) = 16") != std::string::npos) {
                ++commits;
                EXPECT_FALSE(dataUnsynced) << "committed before the data were synced: " << line;
            }
            journalUnsynced = true;
        } else if (data) {
            EXPECT_FALSE(journalUnsynced) << "written before the journal was synced: " << line;
            dataUnsynced = true;
        }
    }
    // One commit also means that no other write to the journal was 16 bytes at offset 0. Together
    // with the two counts below it rules out a log in which no line matched, which would pass the
    // loop unchecked.
    EXPECT_EQ(commits, 1);
    EXPECT_GT(journalSyncs, 0);
    EXPECT_GT(dataSyncs, 0);
}

TEST_F(JournalTest, AFailedWriteRollsEverythingBackAndSaysWhichFile) {
    // A full disk: the third write gets half its bytes.
    int writes = 0;
    platform::setTransferHook([&](const SharedFile& f, platform::Transfer transfer, uint32_t,
                                  size_t count) -> std::optional<platform::TransferFault> {
        // The order of the tests matters: writes goes up only for writes to the data file, not for
        // reads or the journal. Only the third one fails; later ones go through, so that the
        // rollback can land.
        if (f.path() != path || transfer == platform::Transfer::read || ++writes != 3) {
            return std::nullopt;
        }
        return platform::TransferFault{count / 2, ENOSPC};
    });
    Transaction transaction;
    ASSERT_EQ(transaction.begin(), LockResult::granted);
    changeEverything();
    EXPECT_TRUE(platform::transactionFailed());
    EXPECT_EQ(messages, std::vector<std::string>{}) << "said once the transaction has ended";
    // The commit of a failed transaction rolls back, returns false and only then gives the message
    // that SetUp tied to the file.
    EXPECT_FALSE(transaction.commit());
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to write test file."});
    EXPECT_EQ(read("wg_cats.dat"), "0123456789");
    EXPECT_TRUE(journalEmpty());
}

TEST_F(JournalTest, AStationThatDiesLeavesItsChangeForTheNextOneToUndo) {
    struct Case {
        const char* name;
        int journalWrite;  // the journal write the station dies in, having written half of it
    };
    for (const Case& c : {Case{"after its writes", 0}, Case{"inside an entry", 2}}) {
        SCOPED_TRACE(c.name);
        write("wg_cats.dat", "0123456789");
        // The child leaves by _exit on every path: it must not go on with the tests, and no
        // destructor may run, since Transaction's would roll the change back.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int writes = 0;
            platform::setTransferHook([&](const SharedFile& f, platform::Transfer, uint32_t,
                                          size_t count) -> std::optional<platform::TransferFault> {
                // The count starts at 1, so a journalWrite of 0 never matches and that station
                // dies after changeEverything instead.
                if (f.path() != platform::journalPath() || ++writes != c.journalWrite) {
                    return std::nullopt;
                }
                // Half the entry is written, then the function given as the last member ends the
                // process. With journalWrite 2 the first journal write is whole and the second is
                // torn.
                return platform::TransferFault{count / 2, 0, [] { ::_exit(9); }};
            });
            Transaction transaction;
            if (transaction.begin() != LockResult::granted) ::_exit(1);
            changeEverything();
            ::_exit(9);  // dies before its commit
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(WEXITSTATUS(status), 9);
        // Some of the change had landed, also where the station died inside the second journal
        // write: recovery has real work to do.
        EXPECT_NE(read("wg_cats.dat"), "0123456789");
        ASSERT_FALSE(journalEmpty());

        bool undone = false;
        EXPECT_EQ(platform::recoverJournal(&undone), LockResult::granted);
        EXPECT_TRUE(undone);
        EXPECT_EQ(read("wg_cats.dat"), "0123456789");
        EXPECT_TRUE(journalEmpty());
        // undone is still true from the first call, so recoverJournal has to set it to false
        // itself when it finds nothing.
        EXPECT_EQ(platform::recoverJournal(&undone), LockResult::granted);
        EXPECT_FALSE(undone) << "nothing left to undo";
    }
}

// Readers in other processes hold the reading lock one after the other, always one of them
// inside: a writer waits only for the steps that have begun when it comes, however long they go
// on. Counted in the readers' steps, not in time.
TEST_F(JournalTest, AWriterGetsTheLockBetweenTheStepsOfReadersThatNeverLeaveAGap) {
    constexpr int kReaders = 3;
    constexpr int kStepsEach = 400;  // 2 ms each: the readers give up long after a fair writer
    // Placed in a shared mapping, because fork would give each reader its own copy of an ordinary
    // variable.
    struct Shared {
        std::atomic<int> steps{0};
        std::atomic<bool> stop{false};
    };
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared;
    std::vector<pid_t> readers;
    for (int r = 0; r < kReaders; ++r) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::usleep(static_cast<useconds_t>(r * 700));  // staggered, so that they overlap
            // The limit of 400 steps, about 0.8 seconds, lets the readers end by themselves if an
            // ASSERT takes the parent out before it sets stop.
            for (int i = 0; i < kStepsEach && !shared->stop; ++i) {
                const platform::ReadingLock step;
                if (step.result() != LockResult::granted) ::_exit(1);
                ::usleep(2000);
                // Counted while step still holds the lock, which is given up at the end of the
                // loop's body.
                ++shared->steps;
            }
            ::_exit(0);
        }
        readers.push_back(pid);
    }
    while (shared->steps < 3 * kReaders) ::usleep(1000);
    // Several writes, as a single one could find a gap by luck. By now the readers have made at
    // least 9 steps.
    for (int write = 0; write < 5; ++write) {
        SCOPED_TRACE("write " + std::to_string(write));
        const int before = shared->steps;
        Transaction transaction;
        ASSERT_EQ(transaction.begin(), LockResult::granted);
        const int waitedFor = shared->steps - before;
        // Two steps for each of the 3 readers, 6 in all: room for the step a reader is in and one
        // more begun as the writer arrives.
        EXPECT_LE(waitedFor, 2 * kReaders) << "readers kept coming in before the writer";
        EXPECT_TRUE(transaction.commit());
        ::usleep(5000);
    }
    shared->stop = true;
    for (const pid_t pid : readers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A reader that was refused the lock has exited with 1.
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    ::munmap(memory, sizeof(Shared));
}

}  // namespace
