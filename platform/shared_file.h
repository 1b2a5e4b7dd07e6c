// A data file shared by several stations: opened read-write without truncating, accessed at
// record offsets, serialised with open-file-description byte-range locks.
//
// Actions and their point of no return.
//
// A station waits for a range as long as another station holds it, and a station stopped in
// the middle of its own action (Ctrl-Z, a hung network) holds it for ever. So the user must be
// able to give up a wait, but only while giving up leaves nothing half done. The lock layer
// follows each user action (one command of the program, an ActionScope) to know when that is:
//
//   - While the action has written nothing, a waiting lock() asks the abandon hook between its
//     attempts. When the hook answers true (the user pressed Esc or Alt-X, a signal asks the
//     program to end), lock() returns abandoned and the action is abandoned.
//   - The first write through any SharedFile of this thread (writeAt or append that transfers
//     a byte) is the action's point of no return. From then on the hook is not asked: every
//     lock() waits until granted or lost, so the action runs to its end.
//   - Once abandoned, the rest of the action gives up too: a lock() that finds its range busy
//     returns abandoned at once, and every write fails with ECANCELED.
//
// A caller that receives abandoned releases every lock it took in this action, writes nothing
// more, and ends the action, saying so with platform::showLockFailure ("The action was abandoned:
// another station holds the data."). A lost lock (EIO, ENOLCK) ends the action the same way
// ("The data files cannot be locked."). Outside an action nothing is abandoned: waits run to
// their end.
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

class SharedFile {
public:
    SharedFile() = default;
    ~SharedFile();
    SharedFile(SharedFile&& other) noexcept;
    SharedFile& operator=(SharedFile&& other) noexcept;
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;

    // Opens read-write; with create, makes a missing file with mode 0666 (umask applies).
    // With append, every write goes to the end of the file.
    bool open(const std::string& path, bool create, bool append = false);
    // Opens an existing file for reading only: writes and locks through it fail (EBADF, lost).
    bool openReadOnly(const std::string& path);
    void close();  // releases every lock this handle holds
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Byte counts transferred, or -1 on error. Offsets are 32-bit as in the file formats.
    // A read refused with EACCES (a range locked on an SMB share) is retried like a busy lock,
    // without asking the abandon hook. A write that transfers a byte is the current action's
    // point of no return; in an abandoned action writes fail with ECANCELED.
    long readAt(uint32_t offset, void* buffer, size_t count);
    // One attempt, for a reader that must not wait: a range another client locked (SMB) gives
    // -1 with errno EACCES at once.
    long tryReadAt(uint32_t offset, void* buffer, size_t count);
    long writeAt(uint32_t offset, const void* buffer, size_t count);
    long append(const void* buffer, size_t count);  // write at the end of the file
    long size() const;                              // -1 on error
    bool truncate(long size);                       // ftruncate
    bool sync();                                    // fsync

    // One attempt at an exclusive lock of [offset, offset + length); ranges beyond the end of
    // the file included. A range this handle already holds is granted at once and counted.
    LockResult tryLock(uint32_t offset, uint32_t length);
    // Retries with a short backoff (1, 2, 5, 10, 20, 50 ms, then 50 ms) until granted or lost;
    // after one second of waiting calls the waiting hook once (see setWaitingHook). While the
    // current action has written nothing, asks the abandon hook between attempts and returns
    // abandoned when it says so; in an abandoned action a busy range is abandoned at once.
    LockResult lock(uint32_t offset, uint32_t length);
    // Retries until granted, lost, or timeoutMs have passed (then busy). Never abandoned.
    LockResult lockFor(uint32_t offset, uint32_t length, int timeoutMs);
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
    };
    int fd_ = -1;
    std::string path_;
    std::vector<Hold> holds_;
    bool append_ = false;
    bool lockLost_ = false;

    bool openWith(const std::string& path, int flags);
    // interactive: lock()'s wait, announced and abandonable; else lockFor's.
    LockResult waitForLock(uint32_t offset, uint32_t length, int timeoutMs, bool interactive);
    void release(const Hold& hold);
};

// Called with true once a lock wait passes one second, and with false when that wait ends;
// the user interface shows "Waiting for another station..." meanwhile. Empty by default.
void setWaitingHook(std::function<void(bool waiting)> hook);

// One user action of this thread, from construction to destruction (see the top of this file):
// waits may be abandoned until its first write. A scope opened inside another belongs to the
// outer action. Each thread follows its own actions, so a test's other station does not count.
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
// actions in turn (the bet browser: each bet it shows). Nothing happens outside an action.
void beginNextAction();

// True when a wait of the current action was abandoned: for callers whose result cannot say so.
bool actionAbandoned();

// Asked between the attempts of a lock() wait while the action has written nothing; true
// abandons the wait. Empty by default (nothing is abandoned).
void setAbandonHook(std::function<bool()> shouldAbandon);

// True when a lock taken through one open of path is seen as busy through a second open of it;
// false where the file system ignores locks (NFS with nolock, SMB with nobrl) or path cannot
// be opened. Leaves the file's contents untouched.
bool locksWork(const std::string& path);

}  // namespace platform
