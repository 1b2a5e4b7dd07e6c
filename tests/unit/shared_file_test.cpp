/*
 * Checks how SharedFile transfers bytes at offsets and locks byte ranges between handles and
 * processes. The fixture gives a test one path in a scratch directory, and the test opens several
 * handles on it so that they compete for the same bytes. Where another process must compete,
 * RemoteStation forks a child that carries out lock commands sent over a pipe and answers with one
 * byte. The transfer, waiting and abandon hooks stay set until replaced, so tests that set one
 * clear it with nullptr before they end.
 */
#include "platform/shared_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/transfer_faults.h"
#include "tests/unit/scratch_dir.h"

using platform::LockResult;
using platform::SharedFile;

namespace {

constexpr uint32_t kRecord = 344;

// Another station: a child process with its own open of the file, driven over pipes so that
// every step is acknowledged before the test goes on.
class RemoteStation {
public:
    // Both pipes must exist before the fork so that the child inherits them. Each side then closes
    // the ends it does not use: if the child kept its copy of down[1], its read would never see
    // the end of input, and if the parent kept up[1], a read after the child's death would block
    // instead of returning 0.
    explicit RemoteStation(const std::string& path) {
        int down[2];
        int up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) std::abort();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            // Runs until the parent quits or goes away. Leaving through _exit skips the exit
            // handlers and the destructors of the objects copied by the fork, which belong to the
            // test process.
            serve(path, down[0], up[1]);
            ::_exit(0);
        }
        ::close(down[0]);
        ::close(up[1]);
        toChild_ = down[1];
        fromChild_ = up[0];
    }
    ~RemoteStation() {
        ask('Q', 0, 0);
        ::close(toChild_);
        ::close(fromChild_);
        int status;
        ::waitpid(pid_, &status, 0);
    }

    LockResult tryLock(uint32_t offset, uint32_t length) {
        return static_cast<LockResult>(ask('L', offset, length));
    }
    void unlock(uint32_t offset, uint32_t length) { ask('U', offset, length); }
    // Opens the file once more, as a raw descriptor and as a handle, and closes both again.
    void openAndCloseAgain() { ask('C', 0, 0); }

private:
    struct Command {
        char op;
        uint32_t offset;
        uint32_t length;
    };

    static void serve(const std::string& path, int in, int out) {
        SharedFile file;
        // Opened without creating, so the path must exist before a station is started; the tests
        // open a local handle first.
        if (!file.open(path, false)) return;
        Command command;
        while (::read(in, &command, sizeof command) == static_cast<ssize_t>(sizeof command)) {
            char reply = 0;
            if (command.op == 'L') {
                reply = static_cast<char>(file.tryLock(command.offset, command.length));
            } else if (command.op == 'U') {
                file.unlock(command.offset, command.length);
            } else if (command.op == 'C') {
                ::close(::open(path.c_str(), O_RDWR));
                // Closed at the end of this branch, before the reply is written, so the closes are
                // over when the caller's ask returns.
                SharedFile other;
                other.open(path, false);
            }
            if (::write(out, &reply, 1) != 1 || command.op == 'Q') return;
        }
    }

    // Sends one command and blocks for its one-byte answer. Nothing guards the pipes, so two
    // threads must not call this at the same time: their answers could be swapped.
    char ask(char op, uint32_t offset, uint32_t length) {
        Command command{op, offset, length};
        char reply = -1;
        if (::write(toChild_, &command, sizeof command) != static_cast<ssize_t>(sizeof command) ||
            ::read(fromChild_, &reply, 1) != 1) {
            ADD_FAILURE() << "the remote station does not answer";
        }
        return reply;
    }

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

class SharedFileTest : public ::testing::Test {
protected:
    // Makes a new open of the path and creates the file if it is missing. Two results in one test
    // are separate lock holders although they live in one process.
    SharedFile openFile(bool append = false) {
        SharedFile file;
        EXPECT_TRUE(file.open(path, true, append)) << std::strerror(errno);
        return file;
    }
    std::string contents() {
        SharedFile file = openFile();
        std::string text(static_cast<size_t>(file.size()), '\0');
        file.readAt(0, text.data(), text.size());
        return text;
    }

    ScratchDir dir;
    std::string path = dir.file("wg_bets.dat");
};

TEST_F(SharedFileTest, OpensWithoutTruncatingAndTransfersAtOffsets) {
    SharedFile file;
    EXPECT_FALSE(file.open(path, false)) << "a missing file is created only when asked";

    file = openFile();
    EXPECT_EQ(file.size(), 0);
    // Writing at 688 in an empty file leaves a gap before it, so the size becomes 694 and the gap
    // reads as zero bytes, which the read at 344 checks below.
    EXPECT_EQ(file.writeAt(2 * kRecord, "record", 6), 6);
    file.close();

    file = openFile();
    EXPECT_EQ(file.size(), 2 * kRecord + 6);
    char buffer[16];
    EXPECT_EQ(file.readAt(2 * kRecord, buffer, sizeof buffer), 6) << "short at the end";
    EXPECT_EQ(std::string(buffer, 6), "record");
    // Offset 1032 lies beyond the end at 694: that is a read of 0 bytes and no error.
    EXPECT_EQ(file.readAt(3 * kRecord, buffer, sizeof buffer), 0);
    EXPECT_EQ(file.readAt(kRecord, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    EXPECT_TRUE(file.sync());
}

TEST_F(SharedFileTest, TheTransferHookCutsOrFailsTheTransfersItIsAskedAbout) {
    struct Case {
        const char* name;
        platform::Transfer transfer;
        platform::TransferFault fault;
        long result;      // what the call returns
        int error;        // errno when it fails
        size_t fileSize;  // after the call, the file held 8 bytes before it
    };
    // The first number of a fault is how many bytes get through, and its errno shows only when
    // that number is 0. So {5, ENOSPC} returns 5 and leaves 8 + 5 = 13 bytes, while {0, ENOSPC}
    // returns -1 and leaves the 8 bytes as they were.
    const Case cases[] = {
        {"short read", platform::Transfer::read, {3, 0}, 3, 0, 8},
        {"failed read", platform::Transfer::read, {0, EIO}, -1, EIO, 8},
        {"short write", platform::Transfer::write, {3, 0}, 3, 0, 8 + 3},
        {"disk full after 5 bytes", platform::Transfer::write, {5, ENOSPC}, 5, 0, 8 + 5},
        {"disk full", platform::Transfer::append, {0, ENOSPC}, -1, ENOSPC, 8},
        {"short append", platform::Transfer::append, {2, ENOSPC}, 2, 0, 8 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path.c_str());
        SharedFile file = openFile();
        ASSERT_EQ(file.writeAt(0, "12345678", 8), 8);
        std::vector<std::string> asked;
        // Set after the 8 bytes are written, so that write is not recorded. The hook notes a
        // transfer before it decides, and nullopt lets the transfer run normally.
        platform::setTransferHook([&](const SharedFile& on, platform::Transfer transfer,
                                      uint32_t offset,
                                      size_t count) -> std::optional<platform::TransferFault> {
            asked.push_back(on.path() + " at " + std::to_string(offset) + " for " +
                            std::to_string(count));
            if (transfer != c.transfer) return std::nullopt;
            return c.fault;
        });
        char buffer[8] = {};
        errno = 0;
        long result = 0;
        switch (c.transfer) {
            case platform::Transfer::read:
                result = file.readAt(0, buffer, 8);
                break;
            case platform::Transfer::write:
                result = file.writeAt(8, "abcdefgh", 8);
                break;
            case platform::Transfer::append:
                result = file.append("abcdefgh", 8);
                break;
        }
        const int error = errno;
        platform::setTransferHook(nullptr);
        EXPECT_EQ(result, c.result);
        if (result < 0) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(file.size(), static_cast<long>(c.fileSize));
        // One question per call: a transfer cut short is returned to the caller as it is and not
        // continued for the remaining bytes.
        ASSERT_EQ(asked.size(), 1u);
        // An append has no offset given by the caller and is reported at 0, although its bytes
        // land at 8.
        EXPECT_EQ(asked[0],
                  path + (c.transfer == platform::Transfer::write ? " at 8" : " at 0") + " for 8");
        EXPECT_EQ(file.readAt(0, buffer, 8), 8) << "without the hook nothing changes";
    }
}

TEST_F(SharedFileTest, CreatedFilesAreSharedWithOtherUsers) {
    mode_t old = ::umask(022);
    openFile();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// On Linux, pwrite on a descriptor opened with O_APPEND appends whatever the offset, so a handle
// in append mode cannot rely on that flag and still write in place with pwrite.
TEST_F(SharedFileTest, AppendModeAppendsYetWritesAtOffsetsInPlace) {
    SharedFile first = openFile(true);
    SharedFile second = openFile(true);
    EXPECT_EQ(first.append("AB", 2), 2);
    EXPECT_EQ(second.append("CD", 2), 2);
    EXPECT_EQ(first.append("EF", 2), 2);
    EXPECT_EQ(contents(), "ABCDEF");

    // Marking a record in a file opened for appending must not append.
    EXPECT_EQ(first.writeAt(2, "cd", 2), 2);
    EXPECT_EQ(first.append("GH", 2), 2);
    EXPECT_EQ(contents(), "ABcdEFGH");
}

TEST_F(SharedFileTest, HeldRangeBlocksOnlyOverlappingRangesOfOtherHandles) {
    SharedFile holder = openFile();
    SharedFile other = openFile();
    ASSERT_EQ(holder.tryLock(kRecord, kRecord), LockResult::granted);

    // With 344 to 687 held, the range across the start is 334 to 353 and the one across the end is
    // 687 to 696, which shares a single byte.
    struct Case {
        uint32_t offset;
        uint32_t length;
        LockResult expected;
    } cases[] = {
        {kRecord, kRecord, LockResult::busy},         // the same record
        {kRecord + 100, 1, LockResult::busy},         // inside it
        {kRecord - 10, 20, LockResult::busy},         // across its start
        {2 * kRecord - 1, 10, LockResult::busy},      // across its end
        {0, kRecord, LockResult::granted},            // the record before
        {2 * kRecord, kRecord, LockResult::granted},  // the record after
    };
    for (const Case& c : cases) {
        EXPECT_EQ(other.tryLock(c.offset, c.length), c.expected) << c.offset << "+" << c.length;
        if (c.expected == LockResult::granted) other.unlock(c.offset, c.length);
    }
}

TEST_F(SharedFileTest, LocksBeyondTheEndOfTheFile) {
    SharedFile holder = openFile();
    SharedFile other = openFile();
    // This is 11271848, far past the end of the empty file. Locking there must not extend it, as
    // the size check at the end shows.
    const uint32_t last = 32767 * kRecord;
    EXPECT_EQ(holder.tryLock(last, kRecord), LockResult::granted);
    EXPECT_EQ(other.tryLock(last, kRecord), LockResult::busy);
    // The range ends at 0x100000000, which does not fit in 32 bits: offset plus length in uint32_t
    // would wrap to 0.
    EXPECT_EQ(other.tryLock(0xFFFFFFF0u, 16), LockResult::granted) << "up to the 32-bit limit";
    EXPECT_EQ(holder.size(), 0);
}

TEST_F(SharedFileTest, NestedLockKeepsTheHoldUntilTheLastUnlock) {
    SharedFile holder = openFile();
    SharedFile other = openFile();
    ASSERT_EQ(holder.tryLock(0, kRecord), LockResult::granted);
    // Counts as a second hold of the same range, so two unlocks are needed before the other handle
    // can get it.
    ASSERT_EQ(holder.lock(0, kRecord), LockResult::granted) << "a held range is granted at once";

    holder.unlock(0, kRecord);
    EXPECT_TRUE(holder.holds(0, kRecord));
    EXPECT_EQ(other.tryLock(0, kRecord), LockResult::busy);

    holder.unlock(0, kRecord);
    EXPECT_FALSE(holder.holds(0, kRecord));
    EXPECT_EQ(other.tryLock(0, kRecord), LockResult::granted);

    holder.unlock(0, kRecord);  // unmatched: must not touch the other handle's lock
    EXPECT_EQ(holder.tryLock(0, kRecord), LockResult::busy);
}

// The table keeps each range's mode: a shared hold asked exclusively is upgraded only when no
// other handle holds the range, and is shared again when the exclusive hold ends.
TEST_F(SharedFileTest, AHeldRangeKeepsItsModeAndIsUpgradedOnlyWhenNobodyElseHoldsIt) {
    using platform::LockMode;
    SharedFile holder = openFile();
    SharedFile other = openFile();
    ASSERT_EQ(holder.tryLock(0, 1, LockMode::shared), LockResult::granted);
    ASSERT_EQ(other.tryLock(0, 1, LockMode::shared), LockResult::granted);
    // A refused upgrade adds no hold and leaves the shared one in place, so it needs no unlock.
    EXPECT_EQ(holder.tryLock(0, 1), LockResult::busy) << "another reader is in";
    other.unlock(0, 1);

    // The default mode is exclusive. With the shared hold from above and the covered one below,
    // the holder reaches three holds, ended by three unlocks.
    ASSERT_EQ(holder.tryLock(0, 1), LockResult::granted);
    EXPECT_EQ(other.tryLock(0, 1, LockMode::shared), LockResult::busy) << "upgraded";
    EXPECT_EQ(holder.tryLock(0, 1, LockMode::shared), LockResult::granted) << "covered";
    holder.unlock(0, 1);
    EXPECT_EQ(other.tryLock(0, 1, LockMode::shared), LockResult::busy);
    holder.unlock(0, 1);  // the exclusive hold ends: shared again
    EXPECT_EQ(other.tryLock(0, 1), LockResult::busy);
    EXPECT_EQ(other.tryLock(0, 1, LockMode::shared), LockResult::granted);
    other.unlock(0, 1);
    holder.unlock(0, 1);
    EXPECT_FALSE(holder.holds(0, 1));
    EXPECT_EQ(other.tryLock(0, 1), LockResult::granted);
}

TEST_F(SharedFileTest, UnlockKeepsBytesAnotherHoldOfTheHandleCovers) {
    SharedFile holder = openFile();
    SharedFile other = openFile();
    ASSERT_EQ(holder.tryLock(0, 20), LockResult::granted);
    ASSERT_EQ(holder.tryLock(10, 20), LockResult::granted);
    // The holds cover 0 to 19 and 10 to 29. The system's record locks do not count holds, so
    // releasing the whole first range would also free 10 to 19; unlock must release just 0 to 9.
    holder.unlock(0, 20);
    EXPECT_EQ(other.tryLock(0, 10), LockResult::granted);
    EXPECT_EQ(other.tryLock(10, 10), LockResult::busy);
    EXPECT_EQ(other.tryLock(20, 10), LockResult::busy);
}

TEST_F(SharedFileTest, UnlockAllCloseAndMoveHandleTheWholeTable) {
    SharedFile holder = openFile();
    SharedFile other = openFile();
    ASSERT_EQ(holder.tryLock(0, 2), LockResult::granted);
    ASSERT_EQ(holder.tryLock(0, 2), LockResult::granted);
    ASSERT_EQ(holder.tryLock(kRecord, kRecord), LockResult::granted);
    holder.unlockAll();
    EXPECT_FALSE(holder.holds(0, 2));
    EXPECT_EQ(other.tryLock(0, 2), LockResult::granted);
    EXPECT_EQ(other.tryLock(kRecord, kRecord), LockResult::granted);
    other.unlockAll();

    ASSERT_EQ(holder.tryLock(kRecord, kRecord), LockResult::granted);
    SharedFile moved = std::move(holder);
    // The source must give up the descriptor, or its destructor would close the file under the new
    // owner.
    EXPECT_FALSE(holder.isOpen());
    EXPECT_TRUE(moved.holds(kRecord, kRecord));
    EXPECT_EQ(other.tryLock(kRecord, kRecord), LockResult::busy);

    // A child forked meanwhile shares the open file; closing must still end the lock.
    RemoteStation station(path);
    // The child inherited the descriptor, so a lock that belongs to the open file outlives the
    // parent's close unless it is released explicitly first.
    moved.close();
    EXPECT_EQ(station.tryLock(kRecord, kRecord), LockResult::granted);
}

TEST_F(SharedFileTest, LocksHoldBetweenProcessesWhateverElseIsClosed) {
    SharedFile local = openFile();
    RemoteStation station(path);

    ASSERT_EQ(station.tryLock(0, kRecord), LockResult::granted);
    EXPECT_EQ(local.tryLock(0, kRecord), LockResult::busy);
    // Now each process holds one record, so the closes that follow can be checked from both sides.
    EXPECT_EQ(local.tryLock(kRecord, kRecord), LockResult::granted);

    // Record locks of the process kind would vanish here on either side.
    station.openAndCloseAgain();
    EXPECT_EQ(local.tryLock(0, kRecord), LockResult::busy);
    ::close(::open(path.c_str(), O_RDWR));
    { SharedFile again = openFile(); }
    EXPECT_EQ(station.tryLock(kRecord, kRecord), LockResult::busy);

    station.unlock(0, kRecord);
    EXPECT_EQ(local.tryLock(0, kRecord), LockResult::granted);
}

TEST_F(SharedFileTest, LockWaitsForTheHolderAndAnnouncesALongWait) {
    SharedFile local = openFile();
    RemoteStation station(path);
    ASSERT_EQ(station.tryLock(0, 18), LockResult::granted);

    struct Call {
        bool waiting;
        std::chrono::steady_clock::duration after;
    };
    std::vector<Call> calls;
    auto start = std::chrono::steady_clock::now();
    // Called with true once the wait has become long and with false when it ends. The station
    // keeps the range until the first call, so without an announcement lock could not return.
    platform::setWaitingHook([&](bool waiting) {
        calls.push_back({waiting, std::chrono::steady_clock::now() - start});
        if (waiting) station.unlock(0, 18);  // the holder gives way while the user is told
    });
    EXPECT_EQ(local.lock(0, 18), LockResult::granted);
    platform::setWaitingHook(nullptr);

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].waiting);
    EXPECT_GE(calls[0].after, std::chrono::seconds(1));
    EXPECT_FALSE(calls[1].waiting);
    EXPECT_EQ(station.tryLock(0, 18), LockResult::busy);
}

// The user may give up any wait of an action, also after the action wrote (every change is a
// transaction that can be rolled back); an abandoned action does not make the next one of a
// scan give up.
TEST_F(SharedFileTest, AnActionsWaitsMayBeAbandonedAndTheNextActionStartsAfresh) {
    SharedFile local = openFile();
    RemoteStation station(path);
    bool giveUp = true;
    int asked = 0;
    // Asked while a lock is waiting inside an action; true ends the wait with abandoned.
    platform::setAbandonHook([&] {
        ++asked;
        return giveUp;
    });
    // The holder gives way after a while, so that a wait that goes on ends.
    auto waitForStation = [&] {
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            station.unlock(0, 18);
        });
        LockResult result = local.lock(0, 18);
        // Joined before returning, so the station's pipes are used by one thread at a time.
        holder.join();
        return result;
    };

    ASSERT_EQ(station.tryLock(0, 18), LockResult::granted);
    {
        platform::ActionScope action;
        EXPECT_EQ(local.lock(0, 18), LockResult::abandoned);
        EXPECT_GT(asked, 0);
        EXPECT_TRUE(platform::actionAbandoned());
        // A free range is still granted in an abandoned action; it is the write that is refused,
        // with ECANCELED.
        ASSERT_EQ(local.tryLock(kRecord, kRecord), LockResult::granted);
        EXPECT_EQ(local.writeAt(kRecord, "x", 1), -1) << "an abandoned action writes nothing";
        EXPECT_EQ(errno, ECANCELED);
        local.unlock(kRecord, kRecord);

        // The scan's next bet: its wait runs until the station lets go.
        platform::beginNextAction();
        giveUp = false;
        EXPECT_EQ(waitForStation(), LockResult::granted) << "the next action";
        local.unlock(0, 18);
        EXPECT_EQ(local.writeAt(kRecord, "x", 1), 1);

        // The bet after it, once that one wrote: its wait may still be given up.
        platform::beginNextAction();
        giveUp = true;
        ASSERT_EQ(station.tryLock(0, 18), LockResult::granted);
        EXPECT_EQ(local.lock(0, 18), LockResult::abandoned) << "after a write";
    }
    EXPECT_FALSE(platform::actionAbandoned());

    asked = 0;
    // The station still holds the range from the last action and giveUp is still true, so a hook
    // that was asked would end this wait as abandoned.
    EXPECT_EQ(waitForStation(), LockResult::granted) << "outside an action";
    EXPECT_EQ(asked, 0);
    local.unlock(0, 18);
    platform::setAbandonHook(nullptr);
}

TEST_F(SharedFileTest, BoundedLockGivesUpAfterItsTimeoutWithoutAnnouncing) {
    SharedFile local = openFile();
    RemoteStation station(path);
    ASSERT_EQ(station.tryLock(kRecord, kRecord), LockResult::granted);
    int hookCalls = 0;
    platform::setWaitingHook([&](bool) { ++hookCalls; });

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(local.lockFor(kRecord, kRecord, 60), LockResult::busy);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    // A timeout of 0 makes the call return busy instead of waiting without limit.
    EXPECT_EQ(local.lockFor(kRecord, kRecord, 0), LockResult::busy);
    EXPECT_EQ(local.lockFor(2 * kRecord, kRecord, 60), LockResult::granted);
    platform::setWaitingHook(nullptr);
    EXPECT_EQ(hookCalls, 0);
    EXPECT_FALSE(local.holds(kRecord, kRecord));
}

TEST_F(SharedFileTest, LocksWorkOnALocalFileAndLeaveItAlone) {
    openFile().writeAt(0, "data", 4);
    EXPECT_TRUE(platform::locksWork(path));
    EXPECT_EQ(contents(), "data");
    EXPECT_FALSE(platform::locksWork(dir.file("missing.dat")));
}

TEST_F(SharedFileTest, ClosedHandleAndEmptyRangeFailCleanly) {
    SharedFile closed;
    char byte;
    EXPECT_EQ(closed.readAt(0, &byte, 1), -1);
    EXPECT_EQ(closed.writeAt(0, &byte, 1), -1);
    EXPECT_EQ(closed.append(&byte, 1), -1);
    EXPECT_EQ(closed.size(), -1);
    EXPECT_EQ(closed.tryLock(0, 1), LockResult::lost);

    SharedFile file = openFile();
    EXPECT_EQ(file.tryLock(0, 0), LockResult::lost) << "a zero length would lock to infinity";
    // An empty range is refused as lost, but that does not mark the handle as having lost a lock.
    EXPECT_FALSE(file.lockLost());
}

}  // namespace
