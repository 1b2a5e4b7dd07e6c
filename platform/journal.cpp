#include "platform/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file_open.h"
#include "platform/journal_format.h"
#include "platform/system.h"
#include "platform/user_message.h"
#include "platform/whole_transfer.h"

namespace platform {

namespace {

constexpr uint32_t kWriteLockOffset = 0;
constexpr uint32_t kWriteLockLength = 1;
constexpr uint32_t kPendingOffset = 1;  // held by a writer waiting for the write lock
constexpr const char* kJournalUnwritten = "Unable to write journal file.";
constexpr const char* kLocksLost = "The data files cannot be locked.";

std::string& journalDirectory() {
    static std::string directory;
    return directory;
}

// Read at each use, so that a station's children and a benchmark's runs follow the variable.
bool syncing() {
    const char* sync = std::getenv("WAGORA_SYNC");
    return sync && std::strcmp(sync, "1") == 0;
}

bool journalling = true;

// This thread's open of the journal, and the process that opened it (a forked child opens its
// own: locks belong to the open, which it would share with its parent).
struct OpenJournal {
    SharedFile file;
    std::string path;
    pid_t opener = 0;
    int readingLocks = 0;  // holds of ReadingLock, let go at once before the program ends
};
thread_local OpenJournal journal;

// A file this transaction wrote, and what its owner says when it cannot be written.
struct Written {
    std::string name;
    const char* unwritten;
};

struct State {
    bool active = false;
    bool failed = false;
    bool sync = false;            // WAGORA_SYNC when the transaction began
    bool journalTouched = false;  // an entry was written, whole or not
    uint64_t salt = 0;
    uint64_t journalEnd = 0;            // 0 until the header is written
    std::vector<JournalEntry> entries;  // as they stand in the journal
    std::vector<Written> written;
};
thread_local State current;

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void fail(const char* message) {
    if (current.failed) return;
    current.failed = true;
    if (message) showMessage(MessageKind::error, message);
}

// Writes the entries' old bytes back, last entry first, each file cut to its recorded length,
// and syncs them whatever WAGORA_SYNC says. Straight through the system, past the handles and a
// test's transfer faults: a rollback is never refused for being part of an abandoned action.
// False with errno when one cannot be written.
bool undo(const std::vector<JournalEntry>& entries) {
    const std::string& directory = journalDirectory();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const std::string path = directory + e->file;
        const int fd = openRegularFile(path, O_RDWR);
        if (fd < 0) {
            // Gone since (deleted by hand): nothing of it is left to put back, and a station that
            // needs the file makes it anew.
            if (errno == ENOENT) continue;
            return false;
        }
        const bool done = ::ftruncate(fd, static_cast<off_t>(e->fileLength)) == 0 &&
                          writeAll(fd, e->offset, e->oldBytes.data(), e->oldBytes.size()) &&
                          ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!done) {
            errno = error;
            return false;
        }
    }
    return true;
}

// Clears the header: the journal is empty.
bool emptyJournal(bool sync) {
    const uint8_t cleared[kJournalHeaderSize] = {};
    const int fd = journal.file.fd();
    return writeAll(fd, 0, cleared, sizeof cleared) && (!sync || ::fsync(fd) == 0);
}

// Whether the journal holds a header, under its lock; false with error set when it cannot be
// read.
bool journalStarted(bool& error) {
    uint8_t header[kJournalHeaderSize];
    error = false;
    const ssize_t n = ::pread(journal.file.fd(), header, sizeof header, 0);
    if (n < 0) error = true;
    return n > 0 && journalHeaderHolds(header, static_cast<size_t>(n));
}

// Why entries another station left must not be rolled back (journalDamage), or a file they name
// that is there but is not a regular file; empty when they may be.
std::string damageOf(const std::vector<JournalEntry>& entries) {
    const std::string damage = journalDamage(entries);
    if (!damage.empty()) return damage;
    for (const JournalEntry& entry : entries) {
        struct stat st {};
        if (::lstat((journalDirectory() + entry.file).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return entry.file + " is not a regular file.";
        }
    }
    return "";
}

// Under the write lock taken exclusively: a journal that is not empty is a dead writer's, and is
// rolled back. A damaged one is not: the lock is let go and the program ends saying so, before
// anything is written.
bool recoverDeadWriter(bool* undone) {
    bool error = false;
    if (!journalStarted(error)) return !error;
    const long size = journal.file.size();
    if (size < 0) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!readAll(journal.file.fd(), 0, bytes.data(), bytes.size())) return false;
    const std::vector<JournalEntry> entries = decodeJournal(bytes.data(), bytes.size());
    const std::string damage = damageOf(entries);
    if (!damage.empty()) {
        journal.file.unlock(kWriteLockOffset, kWriteLockLength);
        showMessage(MessageKind::error, "The change journal is damaged: " + damage);
        abortProgram();
    }
    if (!undo(entries) || !emptyJournal(true)) return false;
    if (undone) *undone = !entries.empty();
    return true;
}

// Rolls this thread's transaction back; a rollback that cannot be written ends the program and
// leaves the journal to the next station. An entry cut short goes with the others.
void rollBack() {
    if (!current.journalTouched) return;
    if (!undo(current.entries) || !emptyJournal(true)) abortProgram();
}

// A dead writer's change that cannot be undone (a full disk, a file that cannot be opened):
// said with its cause, with no lock of the journal held, and the program ends; the journal stays
// for the next station.
[[noreturn]] void recoveryFailed(int error) {
    journal.file.unlockAll();
    journal.readingLocks = 0;
    showMessage(MessageKind::error, "Unable to undo the change another station left unfinished: " +
                                        std::string(std::strerror(error)) + ".");
    abortProgram();
}

// Syncs every file the transaction wrote; false (the file's message said) when one fails.
bool syncWritten() {
    for (const Written& file : current.written) {
        const std::string path = journalDirectory() + file.name;
        const int fd = openRegularFile(path, O_RDONLY);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!synced) {
            fail(file.unwritten);
            return false;
        }
    }
    return true;
}

// Lets go of the write lock, then shows what was said meanwhile.
void finish() {
    journal.file.unlock(kWriteLockOffset, kWriteLockLength);
    current = State{};
    releaseMessages();
}

// A number no earlier transaction of any station is likely to have had, so that entries left
// behind the current ones from a longer earlier change never pass for its own.
uint64_t newSalt() {
    static std::atomic<uint64_t> count{0};
    const uint64_t ticks =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<uint64_t>(::getpid()) << 40) ^ (++count << 20) ^ ticks;
}

bool alreadySaved(const std::string& name, uint64_t offset, size_t count) {
    for (const JournalEntry& entry : current.entries) {
        if (entry.file == name && offset >= entry.offset &&
            offset + count <= entry.offset + entry.length) {
            return true;
        }
    }
    return false;
}

void noteWritten(const SharedFile& file, const std::string& name) {
    for (const Written& written : current.written) {
        if (written.name == name) return;
    }
    current.written.push_back({name, file.unwrittenMessage()});
}

}  // namespace

void syncDirectoryOf(const std::string& path) {
    if (!syncing()) return;
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void setJournalling(bool on) {
    journalling = on;
}

void useJournalIn(const std::string& directory) {
    journalDirectory() = directory;
}

std::string journalPath() {
    return journalDirectory() + kJournalFileName;
}

bool openDataFile(SharedFile& file, const std::string& path, const char* unwritten,
                  uint32_t headerLength) {
    if (file.isOpen()) return true;
    const bool existed = file.open(path, false);
    if (!existed && (errno == kNotRegularFile || !file.open(path, true))) return false;
    if (!existed) syncDirectoryOf(path);
    file.journalWrites(unwritten);
    // An empty file, made here or by another station that has not written its header yet, gets
    // the header from whichever station takes the write lock first.
    if (existed && file.size() != 0) return true;
    Transaction transaction;
    if (transaction.begin() != LockResult::granted) return true;
    if (file.lock(0, headerLength) != LockResult::granted) return true;
    if (file.size() == 0) {
        const std::vector<uint8_t> zero(headerLength);
        file.writeAt(0, zero.data(), zero.size());
    }
    file.unlock(0, headerLength);
    transaction.commit();
    return true;
}

bool openJournal() {
    const std::string path = journalPath();
    if (journal.file.isOpen() && journal.opener == ::getpid() && journal.path == path) return true;
    journal.file.close();
    const bool existed = journal.file.open(path, false);
    if (!existed && !journal.file.open(path, true)) return false;
    if (!existed) syncDirectoryOf(path);
    journal.path = path;
    journal.opener = ::getpid();
    return true;
}

namespace {

// A byte of the journal taken exclusively. Its holders let go within a step of a millisecond or
// so, so it is looked at every millisecond for a while, not along lock()'s longer steps, before
// lock() waits on (announced and abandonable).
LockResult lockSoon(uint32_t offset) {
    constexpr int kRoundMs = 2;
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        const LockResult result = journal.file.lockFor(offset, 1, kRoundMs);
        if (result != LockResult::busy) return result;
    }
    return journal.file.lock(offset, 1);
}

// The write lock taken exclusively, announced on the pending byte meanwhile so that no new
// reader comes in before it.
LockResult lockForWriting() {
    LockResult result = lockSoon(kPendingOffset);
    if (result != LockResult::granted) return result;
    result = lockSoon(kWriteLockOffset);
    journal.file.unlock(kPendingOffset, 1);
    return result;
}

// The write lock in mode on the journal at its path now: one replaced or deleted since this
// thread opened it (by hand, by a restore) is opened anew, so that no two stations lock different
// files.
LockResult lockJournal(LockMode mode) {
    for (;;) {
        const LockResult result =
            mode == LockMode::exclusive ? lockForWriting() : lockForReading(journal.file, -1);
        if (result != LockResult::granted || openedFileIsAt(journal.file.fd(), journal.path)) {
            return result;
        }
        journal.file.unlock(kWriteLockOffset, kWriteLockLength);
        journal.file.close();
        if (!openJournal()) return LockResult::lost;
    }
}

// Takes the write lock shared once no dead writer's journal is left, rolling one back under the
// lock taken exclusively: granted with the lock held shared.
LockResult lockSharedAfterRecovery(bool* undone) {
    for (;;) {
        LockResult result = lockJournal(LockMode::shared);
        if (result != LockResult::granted) return result;
        bool error = false;
        const bool started = journalStarted(error);
        if (!started && !error) return LockResult::granted;
        journal.file.unlock(kWriteLockOffset, kWriteLockLength);
        if (error) return LockResult::lost;
        // Undoing writes, so the lock is taken again, exclusively; the journal is looked at anew.
        result = lockJournal(LockMode::exclusive);
        if (result != LockResult::granted) return result;
        if (!recoverDeadWriter(undone)) recoveryFailed(errno);
        journal.file.unlock(kWriteLockOffset, kWriteLockLength);
    }
}

}  // namespace

LockResult lockForReading(SharedFile& journalFile, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto lock = [&](uint32_t offset) {
        if (timeoutMs < 0) return journalFile.lock(offset, 1, LockMode::shared);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return journalFile.lockFor(offset, 1, static_cast<int>(left.count()), LockMode::shared);
    };
    // Behind a pending writer: it goes first.
    LockResult result = lock(kPendingOffset);
    if (result != LockResult::granted) return result;
    result = lock(kWriteLockOffset);
    journalFile.unlock(kPendingOffset, 1);
    return result;
}

LockResult recoverJournal(bool* undone) {
    if (undone) *undone = false;
    if (current.active) return LockResult::granted;
    if (!openJournal()) return LockResult::lost;
    const LockResult result = lockSharedAfterRecovery(undone);
    if (result == LockResult::granted) journal.file.unlock(kWriteLockOffset, kWriteLockLength);
    return result;
}

ReadingLock::ReadingLock() {
    if (current.active) {
        result_ = LockResult::granted;
        return;
    }
    if (!openJournal()) return;
    // Held already by this thread: another hold, without waiting behind a pending writer that
    // waits for this thread.
    result_ = journal.readingLocks > 0
                  ? journal.file.tryLock(kWriteLockOffset, kWriteLockLength, LockMode::shared)
                  : lockSharedAfterRecovery(nullptr);
    held_ = result_ == LockResult::granted;
    if (held_) ++journal.readingLocks;
}

ReadingLock::~ReadingLock() {
    if (!held_ || journal.readingLocks == 0) return;  // let go already by an abort
    --journal.readingLocks;
    journal.file.unlock(kWriteLockOffset, kWriteLockLength);
}

Transaction::~Transaction() {
    if (!begun_ || ended_) return;
    if (nested_) {
        fail(nullptr);
        return;
    }
    rollBack();
    finish();
}

LockResult Transaction::begin() {
    if (begun_) return LockResult::granted;
    if (current.active) {
        begun_ = nested_ = true;
        return LockResult::granted;
    }
    if (!journalling) {
        current = State{};
        current.active = true;
        holdMessages();
        begun_ = true;
        return LockResult::granted;
    }
    if (!openJournal()) return LockResult::lost;
    const LockResult result = lockJournal(LockMode::exclusive);
    if (result != LockResult::granted) return result;
    if (!recoverDeadWriter(nullptr)) recoveryFailed(errno);
    current = State{};
    current.active = true;
    current.sync = syncing();
    current.salt = newSalt();
    holdMessages();
    begun_ = true;
    return LockResult::granted;
}

bool Transaction::commit() {
    if (!begun_ || ended_) return false;
    ended_ = true;
    if (nested_) return !current.failed;
    bool landed = !current.failed && (!current.sync || syncWritten());
    if (landed && current.journalEnd > 0 && !emptyJournal(current.sync)) {
        fail(kJournalUnwritten);
        landed = false;
    }
    if (!landed) rollBack();
    finish();
    return landed;
}

bool transactionFailed() {
    return current.active && current.failed;
}

void failTransaction(const char* message) {
    if (current.active) fail(message);
}

void releaseJournalForAbort() {
    for (; journal.readingLocks > 0; --journal.readingLocks) {
        journal.file.unlock(kWriteLockOffset, kWriteLockLength);
    }
    if (!current.active) return;
    rollBack();
    finish();
}

bool journalBeforeWrite(const SharedFile& file, uint64_t offset, size_t count) {
    if (!current.active) {
        errno = EPERM;
        return false;
    }
    if (current.failed) {
        errno = ECANCELED;
        return false;
    }
    if (!journalling) return true;
    const std::string name = baseName(file.path());
    if (alreadySaved(name, offset, count)) return true;

    JournalEntry entry;
    entry.file = name;
    entry.offset = offset;
    entry.length = static_cast<uint32_t>(count);
    const long length = file.size();
    if (length < 0 || count > UINT32_MAX) {
        fail(file.unwrittenMessage());
        return false;
    }
    entry.fileLength = static_cast<uint64_t>(length);
    if (offset < entry.fileLength) {
        entry.oldBytes.resize(
            static_cast<size_t>(std::min<uint64_t>(count, entry.fileLength - offset)));
        if (!readAll(file.fd(), offset, entry.oldBytes.data(), entry.oldBytes.size())) {
            fail(file.unwrittenMessage());
            return false;
        }
    }
    // The first entry goes with the header that starts the journal, in one write.
    std::vector<uint8_t> bytes;
    if (current.journalEnd == 0) bytes = encodeJournalHeader(current.salt);
    const std::vector<uint8_t> encoded = encodeJournalEntry(entry, current.salt);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    current.journalTouched = true;
    const long written =
        journal.file.writeAt(static_cast<uint32_t>(current.journalEnd), bytes.data(), bytes.size());
    if (written != static_cast<long>(bytes.size()) || (current.sync && !journal.file.sync())) {
        const int error = written < 0 ? errno : ENOSPC;
        fail(error == ECANCELED ? nullptr : kJournalUnwritten);
        errno = error;
        return false;
    }
    current.journalEnd += bytes.size();
    current.entries.push_back(std::move(entry));
    noteWritten(file, name);
    return true;
}

void journalWriteFailed(const SharedFile& file, int error) {
    if (!current.active) return;
    if (error == ECANCELED) {
        fail(nullptr);  // an abandoned action: its caller says so
    } else {
        fail(file.lockLost() || error == ENOLCK ? kLocksLost : file.unwrittenMessage());
    }
}

}  // namespace platform
