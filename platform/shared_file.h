// A data file shared by several stations: opened read-write without truncating, accessed at
// record offsets, serialised with open-file-description byte-range locks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LockResult { granted, busy, lost };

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
    void close();  // releases every lock this handle holds
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Byte counts transferred, or -1 on error. Offsets are 32-bit as in the file formats.
    // A read refused with EACCES (a range locked on an SMB share) is retried like a busy lock.
    long readAt(uint32_t offset, void* buffer, size_t count);
    long writeAt(uint32_t offset, const void* buffer, size_t count);
    long append(const void* buffer, size_t count);  // write at the end of the file
    long size() const;                              // -1 on error
    bool sync();                                    // fsync

    // One attempt at an exclusive lock of [offset, offset + length); ranges beyond the end of
    // the file included. A range this handle already holds is granted at once and counted.
    LockResult tryLock(uint32_t offset, uint32_t length);
    // Retries with a short backoff (1, 2, 5, 10, 20, 50 ms, then 50 ms) until granted or lost;
    // after one second of waiting calls the waiting hook once (see setWaitingHook).
    LockResult lock(uint32_t offset, uint32_t length);
    // Retries until granted, lost, or timeoutMs have passed (then busy).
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

    LockResult waitForLock(uint32_t offset, uint32_t length, int timeoutMs, bool announce);
    void release(const Hold& hold);
};

// Called with true once a lock wait passes one second, and with false when that wait ends;
// the user interface shows "Waiting for another station..." meanwhile. Empty by default.
void setWaitingHook(std::function<void(bool waiting)> hook);

// True when a lock taken through one open of path is seen as busy through a second open of it;
// false where the file system ignores locks (NFS with nolock, SMB with nobrl) or path cannot
// be opened. Leaves the file's contents untouched.
bool locksWork(const std::string& path);

}  // namespace platform
