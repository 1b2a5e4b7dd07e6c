// A data file shared by several stations: opened read-write without truncating, accessed at
// record offsets, serialised with open-file-description byte-range locks.
//
// Actions and giving up a wait.
//
// A station waits for a range as long as another station holds it, and a station stopped in
// the middle of its own action (a hung network, SIGSTOP) holds it for ever. So the user can give
// up a wait. The lock layer follows each user action (one command of the program, an
// ActionScope):
//
//   - A waiting lock() of an action asks the abandon hook between its attempts. When the hook
//     answers true (the user pressed Esc or Alt-X, a signal asks the program to end), lock()
//     returns abandoned and the action is abandoned.
//   - Once abandoned, the rest of the action gives up too: a lock() that finds its range busy
//     returns abandoned at once, and every write fails with ECANCELED.
//
// Every change is a transaction of the change journal (journal.h), which can always be rolled
// back, so a wait may be given up anywhere in an action: the transaction is rolled back, every
// lock the action took in it is released, and the action ends saying so with
// platform::showLockFailure ("The action was abandoned: another station holds the data."). A
// lost lock (EIO, ENOLCK) ends the action the same way ("The data files cannot be locked.").
// Outside an action nothing is abandoned: waits run to their end.
//
// Journalled files. The handle of a data file is journalled (journalWrites): every write
// through it belongs to this thread's transaction, which saves the range's old bytes in the
// journal before the range's first write; outside a transaction the write is refused (EPERM).
// A write that fails (a full disk, a short write, a lost lock) fails the whole transaction,
// which is rolled back; the handle names what its owner then says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// granted: the range is held. busy: another station holds it (tryLock, lockFor only). lost: the
// lock cannot be had (a network file system lost it; a closed handle; an empty range).
// abandoned: lock() gave up at the user's request (see above).
enum class LockResult { granted, busy, lost, abandoned };

// Exclusive locks serialise writers of a range; shared ones let readers in together and keep
// writers out. This handle holds a range in one mode at a time, and its table keeps which.
enum class LockMode { exclusive, shared };

class SharedFile {
public:
    SharedFile() = default;
    ~SharedFile();
    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    // Opens read-write; with create, makes a missing file with mode 0666 (umask applies).
    // With append, every write goes to the end of the file. Never through a symbolic link: what
    // is not a regular file at path is refused (errno kNotRegularFile, file_open.h) and named in
    // an error message "<path> is not a regular file.".
    bool open(const std::string& path, bool create, bool append = false);
    // Opens an existing file for reading only, refusing what open refuses: writes and exclusive
    // locks through it fail (EBADF, lost); shared locks work.
    bool openReadOnly(const std::string& path);
    void close();  // releases every lock this handle holds
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // From now on every write through this handle is journalled (see above); unwritten is what
    // the transaction's owner says when one fails, e.g. "Unable to write bet file.".
    void journalWrites(const char* unwritten) { unwritten_ = unwritten; }
    bool journalled() const { return unwritten_ != nullptr; }
    const char* unwrittenMessage() const { return unwritten_; }

    // Byte counts transferred, or -1 on error. Offsets are 32-bit as in the file formats.
    // A read refused with EACCES (a range locked on an SMB share) is retried like a busy lock,
    // without asking the abandon hook. In an abandoned action writes fail with ECANCELED.
    long readAt(uint32_t offset, void* buffer, size_t count);
    // One attempt, for a reader that must not wait: a range another client locked (SMB) gives
    // -1 with errno EACCES at once.
    long tryReadAt(uint32_t offset, void* buffer, size_t count);
    long writeAt(uint32_t offset, const void* buffer, size_t count);
    long append(const void* buffer, size_t count);  // write at the end of the file
    long size() const;                              // -1 on error
    // Inside a transaction, a journalled handle's reads, writes, appends and size go through
    // the transaction, which serves reads from what it read or wrote and gathers the writes
    // until its commit (journal.h). The direct forms below reach the file itself, for the
    // journal: a read and a write as above (the test's transfer faults included, the journal
    // left out) and fstat's length.
    long readDirect(uint32_t offset, void* buffer, size_t count);
    long writeDirect(uint32_t offset, const void* buffer, size_t count);
    long sizeDirect() const;
    bool truncate(long size);                       // ftruncate; journalled like a write
    bool sync();                                    // fsync

    // One attempt at a lock of [offset, offset + length); ranges beyond the end of the file
    // included. A range this handle already holds is granted at once and counted when it is
    // held exclusively or asked shared; held shared and asked exclusively, it is upgraded when
    // no other handle holds it (else busy), and shared again when that hold ends.
    LockResult tryLock(uint32_t offset, uint32_t length, LockMode mode = LockMode::exclusive);
    // Retries with a short backoff (0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50 ms, then 50 ms)
    // until granted or lost; after one second of waiting calls the waiting hook once (see
    // setWaitingHook). Inside an action, asks the abandon hook between attempts and returns
    // abandoned when it says so; in an abandoned action a busy range is abandoned at once.
    LockResult lock(uint32_t offset, uint32_t length, LockMode mode = LockMode::exclusive);
    // Retries until granted, lost, or timeoutMs have passed (then busy). Never abandoned.
    LockResult lockFor(uint32_t offset, uint32_t length, int timeoutMs,
                       LockMode mode = LockMode::exclusive);
    // Matches one lock; the range is released when its last hold ends.
    void unlock(uint32_t offset, uint32_t length);
    void unlockAll();
    bool holds(uint32_t offset, uint32_t length) const;
    // True once a lock attempt reported the lock lost (EIO, ENOLCK): from then on every write
    // through this handle fails, since another station may own the records. Cleared by close.
    bool lockLost() const { return lockLost_; }

private:
    struct Hold {
        uint32_t offset;
        uint32_t length;
        int count;
        LockMode mode;
        int upgradedAt;  // the count of shared holds an exclusive one upgraded, else 0
    };
    int fd_ = -1;
    std::string path_;
    std::vector<Hold> holds_;
    bool append_ = false;
    bool lockLost_ = false;
    const char* unwritten_ = nullptr;  // set for a journalled handle

    bool openWith(const std::string& path, int flags);
    // interactive: lock()'s wait, announced and abandonable; else lockFor's.
    LockResult waitForLock(uint32_t offset, uint32_t length, int timeoutMs, bool interactive,
                           LockMode mode);
    // The journal's say before a write of [offset, offset + count) (journal.h); false with
    // errno set when the write must not happen.
    bool beforeWrite(uint64_t offset, size_t count);
    // Passes a write's result on, failing the transaction when it did not move count bytes.
    long afterWrite(long result, size_t count);
    void release(const Hold& hold);
};

// Called with true once a lock wait passes one second, and with false when that wait ends;
// the user interface shows "Waiting for another station..." meanwhile. Empty by default.
void setWaitingHook(std::function<void(bool waiting)> hook);

// One user action of this thread, from construction to destruction (see the top of this file):
// its waits may be abandoned. A scope opened inside another belongs to the outer action. Each
// thread follows its own actions, so a test's other station does not count.
class ActionScope {
public:
    ActionScope();
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

private:
    bool outer_;
};

// Ends the current action and opens the next in its place, for a command that runs several user
// actions in turn (the bet browser: each bet it shows): an abandoned action does not make the
// next one give up. Nothing happens outside an action.
void beginNextAction();

// True when a wait of the current action was abandoned: for callers whose result cannot say so.
bool actionAbandoned();

// Asked between the attempts of a lock() wait inside an action; true abandons the wait. Empty by
// default (nothing is abandoned).
void setAbandonHook(std::function<bool()> shouldAbandon);

// True when a lock taken through one open of path is seen as busy through a second open of it;
// false where the file system ignores locks (NFS with nolock, SMB with nobrl) or path cannot
// be opened. Leaves the file's contents untouched.
bool locksWork(const std::string& path);

}  // namespace platform
