#include "platform/journal.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Counts the forks of this process in the child, so that a child sees that the journal's open
// is its parent's without asking for its own pid at every transaction.
std::atomic<unsigned> forks{0};
unsigned forkCount() {
    static const bool registered =
        ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); }) == 0;
    (void)registered;
    return forks.load();
}

// This thread's open of the journal, and the fork count of the process that opened it (a
// forked child opens its own: locks belong to the open, which it would share with its parent).
struct OpenJournal {
    SharedFile file;
    std::string path;
    unsigned opener = 0;
    FileIdentity identity;  // the file opened, kept so that a lock asks only for the path's
    int readingLocks = 0;  // holds of ReadingLock, let go at once before the program ends
};
thread_local OpenJournal journal;

// A file this transaction wrote, and what its owner says when it cannot be written; the handle
// it was written through, for the sync of WAGORA_SYNC (null once that handle closed, synced).
struct Written {
    std::string name;
    const char* unwritten;
    SharedFile* file;
};

// Bytes of a data file: as the file holds them (read), or as the transaction writes them.
struct Range {
    SharedFile* file;
    std::string name;
    uint64_t offset;
    std::vector<uint8_t> bytes;

    uint64_t end() const { return offset + bytes.size(); }
    bool holds(const std::string& other, uint64_t at, size_t count) const {
        return name == other && at >= offset && at + count <= end();
    }
    bool overlaps(const std::string& other, uint64_t at, size_t count) const {
        return name == other && at < end() && offset < at + count;
    }
};

// A data file's length as the file holds it, asked once a transaction.
struct Length {
    std::string name;
    uint64_t length;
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
    std::vector<Range> read;     // what the files hold, as read in this transaction
    std::vector<Range> pending;  // the writes gathered, in order, not yet in the files
    std::vector<Length> lengths;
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

// Syncs the files the transaction wrote through handles still open (a handle closed earlier
// was synced then); false (the file's message said) when one fails.
bool syncWritten() {
    for (Written& file : current.written) {
        if (!file.file) continue;
        if (::fdatasync(file.file->fd()) != 0) {
            fail(file.unwritten);
            return false;
        }
        file.file = nullptr;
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
    static const uint64_t process = static_cast<uint64_t>(::getpid()) << 40;
    return process ^ (static_cast<uint64_t>(forkCount()) << 56) ^ (++count << 20) ^ ticks;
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

void noteWritten(SharedFile& file, const std::string& name) {
    for (Written& written : current.written) {
        if (written.name != name) continue;
        if (!written.file) written.file = &file;
        return;
    }
    current.written.push_back({name, file.unwrittenMessage(), &file});
}

// The file's length as it holds it, asked once a transaction (and again after a cut); -1 when
// it cannot be had.
long keptLength(const SharedFile& file, const std::string& name) {
    for (const Length& kept : current.lengths) {
        if (kept.name == name) return static_cast<long>(kept.length);
    }
    const long length = file.sizeDirect();
    if (length >= 0) current.lengths.push_back({name, static_cast<uint64_t>(length)});
    return length;
}

void keepLength(const std::string& name, uint64_t length) {
    for (Length& kept : current.lengths) {
        if (kept.name == name) kept.length = std::max(kept.length, length);
    }
}

// Reads up to a few records are kept for the rest of the transaction; a longer one (a
// compaction copying the notice file) is read through.
constexpr size_t kKeptReadMax = 4096;

// The bytes of [offset, offset + count) as the file holds them, from what this transaction
// read when it can; false when the file cannot be read. Short at the end of the file.
bool fileBytes(SharedFile& file, const std::string& name, uint64_t offset, size_t count,
               std::vector<uint8_t>& bytes) {
    for (const Range& range : current.read) {
        if (range.holds(name, offset, count)) {
            const auto from = range.bytes.begin() + static_cast<long>(offset - range.offset);
            bytes.assign(from, from + static_cast<long>(count));
            return true;
        }
    }
    bytes.resize(count);
    const long n = offset > UINT32_MAX
                       ? 0
                       : file.readDirect(static_cast<uint32_t>(offset), bytes.data(), count);
    if (n < 0) return false;
    bytes.resize(static_cast<size_t>(n));
    if (n > 0 && count <= kKeptReadMax) current.read.push_back({&file, name, offset, bytes});
    return true;
}

// The journal entries of ranges, with the header first when the journal is empty, in one write
// (synced with WAGORA_SYNC before the data it protects). False when it fails: the transaction
// has failed.
bool journalRanges(const std::vector<Range>& ranges) {
    std::vector<uint8_t> bytes;
    if (current.journalEnd == 0) bytes = encodeJournalHeader(current.salt);
    std::vector<JournalEntry> added;
    for (const Range& range : ranges) {
        if (alreadySaved(range.name, range.offset, range.bytes.size())) continue;
        bool saved = false;
        for (const JournalEntry& entry : added) {
            saved = saved || (entry.file == range.name && range.offset >= entry.offset &&
                              range.end() <= entry.offset + entry.length);
        }
        if (saved) continue;
        JournalEntry entry;
        entry.file = range.name;
        entry.offset = range.offset;
        entry.length = static_cast<uint32_t>(range.bytes.size());
        const long length = keptLength(*range.file, range.name);
        if (length < 0 || range.bytes.size() > UINT32_MAX) {
            fail(range.file->unwrittenMessage());
            return false;
        }
        entry.fileLength = static_cast<uint64_t>(length);
        if (range.offset < entry.fileLength) {
            const size_t inside = static_cast<size_t>(
                std::min<uint64_t>(range.bytes.size(), entry.fileLength - range.offset));
            if (!fileBytes(*range.file, range.name, range.offset, inside, entry.oldBytes) ||
                entry.oldBytes.size() != inside) {
                fail(range.file->unwrittenMessage());
                return false;
            }
        }
        const std::vector<uint8_t> encoded = encodeJournalEntry(entry, current.salt);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        added.push_back(std::move(entry));
    }
    if (added.empty()) return true;
    current.journalTouched = true;
    const long written =
        journal.file.writeAt(static_cast<uint32_t>(current.journalEnd), bytes.data(), bytes.size());
    if (written != static_cast<long>(bytes.size()) ||
        (current.sync && ::fdatasync(journal.file.fd()) != 0)) {
        const int error = written < 0 ? errno : ENOSPC;
        fail(error == ECANCELED ? nullptr : kJournalUnwritten);
        errno = error;
        return false;
    }
    current.journalEnd += bytes.size();
    for (JournalEntry& entry : added) current.entries.push_back(std::move(entry));
    return true;
}

// Writes what the transaction gathered: the journal entries first, in one write, then each
// range once. What the files now hold is what it read. False when a write failed: the
// transaction has failed, and its reads still see what it gathered until it is rolled back.
bool flushPending() {
    if (current.pending.empty()) return !current.failed;
    if (current.failed || !journalRanges(current.pending)) return false;
    for (const Range& range : current.pending) {
        noteWritten(*range.file, range.name);
        const long written = range.file->writeDirect(static_cast<uint32_t>(range.offset),
                                                     range.bytes.data(), range.bytes.size());
        if (written != static_cast<long>(range.bytes.size())) {
            journalWriteFailed(*range.file, written < 0 ? errno : ENOSPC);
            return false;
        }
        keepLength(range.name, range.end());
        for (Range& known : current.read) {
            if (!known.overlaps(range.name, range.offset, range.bytes.size())) continue;
            const uint64_t from = std::max(known.offset, range.offset);
            const uint64_t to = std::min(known.end(), range.end());
            std::copy(range.bytes.begin() + static_cast<long>(from - range.offset),
                      range.bytes.begin() + static_cast<long>(to - range.offset),
                      known.bytes.begin() + static_cast<long>(from - known.offset));
        }
    }
    current.pending.clear();
    return true;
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
    if (journal.file.isOpen() && journal.opener == forkCount() && journal.path == path) {
        return true;
    }
    journal.file.close();
    const bool existed = journal.file.open(path, false);
    if (!existed && (errno == kNotRegularFile || !journal.file.open(path, true))) return false;
    if (!existed) syncDirectoryOf(path);
    journal.path = path;
    journal.opener = forkCount();
    journal.identity = identityOf(journal.file.fd());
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
        if (result != LockResult::granted || fileIsAt(journal.identity, journal.path)) {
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
    // With WAGORA_SYNC the data reaches the disk before the journal is emptied; the emptied
    // journal itself is not synced (journal.h says why).
    bool landed = flushPending() && (!current.sync || syncWritten());
    if (landed && current.journalEnd > 0 && !emptyJournal(false)) {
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

bool journalBeforeWrite(const SharedFile&, uint64_t, size_t) {
    if (!current.active) {
        errno = EPERM;
        return false;
    }
    if (current.failed) {
        errno = ECANCELED;
        return false;
    }
    return true;
}

bool journalServesReads() {
    return current.active && journalling;
}

long journalRead(SharedFile& file, uint32_t offset, void* buffer, size_t count) {
    const std::string name = baseName(file.path());
    std::vector<uint8_t> bytes;
    if (!fileBytes(file, name, offset, count, bytes)) return -1;
    size_t size = bytes.size();
    bytes.resize(count);
    // What the transaction wrote shows through, in the order it was written.
    for (const Range& range : current.pending) {
        if (!range.overlaps(name, offset, count)) continue;
        const uint64_t from = std::max<uint64_t>(range.offset, offset);
        const uint64_t to = std::min<uint64_t>(range.end(), offset + count);
        if (from > offset + size) std::fill(bytes.begin() + static_cast<long>(size),
                                            bytes.begin() + static_cast<long>(from - offset), 0);
        std::copy(range.bytes.begin() + static_cast<long>(from - range.offset),
                  range.bytes.begin() + static_cast<long>(to - range.offset),
                  bytes.begin() + static_cast<long>(from - offset));
        size = std::max<size_t>(size, static_cast<size_t>(to - offset));
    }
    std::memcpy(buffer, bytes.data(), size);
    return static_cast<long>(size);
}

long journalWrite(SharedFile& file, uint32_t offset, const void* buffer, size_t count) {
    const std::string name = baseName(file.path());
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // A range written again is written once, with its last bytes.
    current.pending.erase(std::remove_if(current.pending.begin(), current.pending.end(),
                                         [&](const Range& range) {
                                             return range.name == name &&
                                                    range.offset == offset &&
                                                    range.bytes.size() == count;
                                         }),
                          current.pending.end());
    current.pending.push_back({&file, name, offset, {bytes, bytes + count}});
    return static_cast<long>(count);
}

long journalSize(const SharedFile& file) {
    const std::string name = baseName(file.path());
    long length = keptLength(file, name);
    if (length < 0) return length;
    for (const Range& range : current.pending) {
        if (range.name == name) length = std::max(length, static_cast<long>(range.end()));
    }
    return length;
}

bool journalFlush() {
    return flushPending();
}

bool journalSaveRange(SharedFile& file, uint64_t offset, size_t count) {
    const std::string name = baseName(file.path());
    std::vector<Range> ranges;
    ranges.push_back({&file, name, offset, std::vector<uint8_t>(count)});
    if (!journalRanges(ranges)) return false;
    noteWritten(file, name);
    // The cut changes the length and the bytes: both are asked anew.
    current.lengths.erase(std::remove_if(current.lengths.begin(), current.lengths.end(),
                                         [&](const Length& kept) { return kept.name == name; }),
                          current.lengths.end());
    current.read.erase(std::remove_if(current.read.begin(), current.read.end(),
                                      [&](const Range& range) { return range.name == name; }),
                       current.read.end());
    return true;
}

void journalFileClosing(SharedFile& file) {
    if (!current.active || !journalling) return;
    bool gathered = false;
    for (const Range& range : current.pending) gathered = gathered || range.file == &file;
    if (gathered) flushPending();
    // Nothing of the transaction may name the handle once it is closed.
    for (Written& written : current.written) {
        if (written.file != &file) continue;
        if (current.sync && !current.failed && ::fdatasync(file.fd()) != 0) fail(written.unwritten);
        written.file = nullptr;
    }
    current.pending.erase(std::remove_if(current.pending.begin(), current.pending.end(),
                                         [&](const Range& range) { return range.file == &file; }),
                          current.pending.end());
    current.read.erase(std::remove_if(current.read.begin(), current.read.end(),
                                      [&](const Range& range) { return range.file == &file; }),
                       current.read.end());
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
