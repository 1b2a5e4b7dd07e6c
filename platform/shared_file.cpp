// Why open-file-description locks.
//
// The stations serialise their changes with byte-range locks of the shared data files, the way
// DOS handles locked ranges of a file opened deny-none. Classic POSIX record locks (F_SETLK) do
// not behave like that. They belong to the process, not to the open file: two handles of one
// process never conflict, and closing *any* descriptor of the file - one opened for a moment to
// read a header, one inherited by a child - silently drops every lock the process holds on it.
// A lock that vanishes without a word is the worst kind of bug in a shared file; it shows up
// only as corrupt records much later.
//
// Open-file-description locks (F_OFD_SETLK) belong to the description one open() created.
// They end only when that description is closed or the range is unlocked, and two opens of one
// file conflict even inside one process, exactly as two stations do. They also work on local
// disks and on NFSv4.
//
// We never block in the kernel (F_OFD_SETLKW): the user interface must keep its clock running
// and say that it waits, so a wait is a series of attempts with a growing pause. OFD locks do
// not nest either: locking a held range again just re-asserts it and one unlock ends it. So each
// handle counts its holds, and an unlock gives back only the bytes no other hold still covers.
#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "platform/file_open.h"
#include "platform/journal.h"
#include "platform/transfer_faults.h"
#include "platform/user_message.h"

namespace platform {

namespace {

using Steady = std::chrono::steady_clock;

std::function<void(bool)>& waitingHook() {
    static std::function<void(bool)> hook;
    return hook;
}

void callWaitingHook(bool waiting) {
    auto hook = waitingHook();  // a copy: the hook may replace itself
    if (hook) hook(waiting);
}

std::function<bool()>& abandonHook() {
    static std::function<bool()> hook;
    return hook;
}

// Where this thread's action stands: outside any action, open (its waits may be abandoned) or
// abandoned.
enum class ActionState { outside, open, abandoned };
thread_local ActionState actionState = ActionState::outside;

// Asks the hook whether an open action gives up its wait.
bool abandonWait() {
    if (actionState != ActionState::open) return false;
    auto hook = abandonHook();
    if (!hook || !hook()) return false;
    actionState = ActionState::abandoned;
    return true;
}

// Writes are refused once the action was abandoned.
bool writeRefused() {
    if (actionState != ActionState::abandoned) return false;
    errno = ECANCELED;
    return true;
}

// One wait for a busy range: pauses along the backoff and, when asked to, tells the waiting
// hook once the wait passes a second and again when it ends.
class Wait {
public:
    explicit Wait(bool announce) : announce_(announce), start_(Steady::now()) {}
    ~Wait() {
        if (announced_) callWaitingHook(false);
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

    // Sleeps the next backoff step, never past deadline.
    void pause(std::optional<Steady::time_point> deadline = std::nullopt) {
        // Short at first: the write lock is held for one change, a fraction of a millisecond.
        static constexpr int kStepsUs[] = {50,   100,  200,   500,   1000,
                                           2000, 5000, 10000, 20000, 50000};
        constexpr int kLast = static_cast<int>(std::size(kStepsUs)) - 1;
        Steady::duration step = std::chrono::microseconds(kStepsUs[std::min(step_, kLast)]);
        ++step_;
        if (deadline) step = std::min(step, *deadline - Steady::now());
        if (step > Steady::duration::zero()) std::this_thread::sleep_for(step);
        if (announce_ && !announced_ && Steady::now() - start_ >= std::chrono::seconds(1)) {
            announced_ = true;
            callWaitingHook(true);
        }
    }

private:
    bool announce_;
    bool announced_ = false;
    int step_ = 0;
    Steady::time_point start_;
};

short lockType(LockMode mode) {
    return mode == LockMode::shared ? F_RDLCK : F_WRLCK;
}

// F_OFD_SETLK of [start, start + length): 0 on success, else the errno.
int setLock(int fd, short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;  // never 0, which would mean "to the end of the file and beyond"
    fl.l_pid = 0;       // required for OFD locks
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// How many of count bytes a transfer may move, after the test's hook had its say.
size_t allowedBytes(const std::optional<TransferFault>& fault, size_t count) {
    return fault ? std::min(count, fault->limit) : count;
}

// The result of a transfer of count bytes that moved done: a fault's error fails it when it moved
// nothing, as a full disk fails a write. A fault that stops the station does so here.
long transferred(const std::optional<TransferFault>& fault, size_t count, size_t done) {
    if (fault && fault->then) fault->then();
    if (fault && fault->error != 0 && done == 0 && count > 0) {
        errno = fault->error;
        return -1;
    }
    return static_cast<long>(done);
}

}  // namespace

void setWaitingHook(std::function<void(bool waiting)> hook) {
    waitingHook() = std::move(hook);
}

void setAbandonHook(std::function<bool()> shouldAbandon) {
    abandonHook() = std::move(shouldAbandon);
}

ActionScope::ActionScope() : outer_(actionState != ActionState::outside) {
    if (!outer_) actionState = ActionState::open;
}

ActionScope::~ActionScope() {
    if (!outer_) actionState = ActionState::outside;
}

void beginNextAction() {
    if (actionState != ActionState::outside) actionState = ActionState::open;
}

bool actionAbandoned() {
    return actionState == ActionState::abandoned;
}

SharedFile::~SharedFile() {
    close();
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::exchange(other.path_, {})),
      holds_(std::exchange(other.holds_, {})),
      append_(std::exchange(other.append_, false)),
      lockLost_(std::exchange(other.lockLost_, false)),
      unwritten_(std::exchange(other.unwritten_, nullptr)) {}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::exchange(other.path_, {});
        holds_ = std::exchange(other.holds_, {});
        append_ = std::exchange(other.append_, false);
        lockLost_ = std::exchange(other.lockLost_, false);
        unwritten_ = std::exchange(other.unwritten_, nullptr);
    }
    return *this;
}

bool SharedFile::open(const std::string& path, bool create, bool append) {
    int flags = O_RDWR | O_CLOEXEC;
    if (create) flags |= O_CREAT;
    if (append) flags |= O_APPEND;
    return openWith(path, flags);
}

bool SharedFile::openReadOnly(const std::string& path) {
    return openWith(path, O_RDONLY | O_CLOEXEC);
}

bool SharedFile::openWith(const std::string& path, int flags) {
    close();
    const int fd = openRegularFile(path, flags, 0666);
    if (fd < 0) {
        if (errno == kNotRegularFile) {
            showMessage(MessageKind::error, path + " is not a regular file.");
            errno = kNotRegularFile;
        }
        return false;
    }
    fd_ = fd;
    path_ = path;
    append_ = (flags & O_APPEND) != 0;
    return true;
}

void SharedFile::close() {
    if (fd_ < 0) return;
    // What this transaction gathered for the file is written before the file goes.
    if (journalled()) journalFileClosing(*this);
    // Closing alone would end the locks, but only if no forked child still shares the description.
    unlockAll();
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    append_ = false;
    lockLost_ = false;
    unwritten_ = nullptr;
}

long SharedFile::readAt(uint32_t offset, void* buffer, size_t count) {
    if (fd_ >= 0 && journalled() && journalServesReads()) {
        return journalRead(*this, offset, buffer, count);
    }
    return readDirect(offset, buffer, count);
}

long SharedFile::readDirect(uint32_t offset, void* buffer, size_t count) {
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    const std::optional<TransferFault> fault = transferFault(*this, Transfer::read, offset, count);
    const size_t wanted = allowedBytes(fault, count);
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    std::optional<Wait> wait;
    while (done < wanted) {
        ssize_t n = ::pread(fd_, bytes + done, wanted - done, static_cast<off_t>(offset) + done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            break;  // end of file
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EACCES) {
            // An SMB share refuses reads of a range another client has locked.
            if (!wait) wait.emplace(true);
            wait->pause();
        } else {
            return done > 0 ? static_cast<long>(done) : -1;
        }
    }
    return transferred(fault, count, done);
}

long SharedFile::tryReadAt(uint32_t offset, void* buffer, size_t count) {
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    ssize_t n;
    do {
        n = ::pread(fd_, buffer, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

bool SharedFile::beforeWrite(uint64_t offset, size_t count) {
    if (fd_ < 0 || lockLost_) {
        errno = fd_ < 0 ? EBADF : ENOLCK;
        if (journalled()) journalWriteFailed(*this, errno);
        return false;
    }
    if (writeRefused()) return false;
    return !journalled() || journalBeforeWrite(*this, offset, count);
}

long SharedFile::afterWrite(long result, size_t count) {
    if (journalled() && result != static_cast<long>(count)) {
        journalWriteFailed(*this, result < 0 ? errno : ENOSPC);
    }
    return result;
}

long SharedFile::writeAt(uint32_t offset, const void* buffer, size_t count) {
    if (!beforeWrite(offset, count)) return -1;
    if (journalled() && journalServesReads()) return journalWrite(*this, offset, buffer, count);
    return afterWrite(writeDirect(offset, buffer, count), count);
}

long SharedFile::writeDirect(uint32_t offset, const void* buffer, size_t count) {
    // Linux's pwrite ignores the offset of a file opened with O_APPEND and appends instead, so
    // the flag is dropped for this write. It belongs to this open only, not to other stations.
    int flags = 0;
    if (append_) {
        flags = ::fcntl(fd_, F_GETFL);
        if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_APPEND) != 0) return -1;
    }
    const std::optional<TransferFault> fault = transferFault(*this, Transfer::write, offset, count);
    const size_t wanted = allowedBytes(fault, count);
    auto* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    long result = 0;
    while (done < wanted) {
        ssize_t n = ::pwrite(fd_, bytes + done, wanted - done, static_cast<off_t>(offset) + done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && done == 0) result = -1;
            break;
        }
    }
    if (result == 0) result = transferred(fault, count, done);
    if (append_) {
        int error = errno;
        ::fcntl(fd_, F_SETFL, flags);
        errno = error;
    }
    return result;
}

long SharedFile::append(const void* buffer, size_t count) {
    // One write, so that a record appended by another station never lands inside ours.
    // Opened with append, the kernel places it at the end atomically; otherwise seek there first.
    // A journalled file has one writer at a time, so its end is where the write lands.
    const long end = fd_ >= 0 && journalled() ? size() : 0;
    if (!beforeWrite(end < 0 ? 0 : static_cast<uint64_t>(end), count)) return -1;
    if (journalled() && journalServesReads()) {
        if (end < 0 || end > static_cast<long>(UINT32_MAX)) return afterWrite(-1, count);
        return journalWrite(*this, static_cast<uint32_t>(end), buffer, count);
    }
    if (::lseek(fd_, 0, SEEK_END) < 0) return afterWrite(-1, count);
    const std::optional<TransferFault> fault = transferFault(*this, Transfer::append, 0, count);
    const size_t wanted = allowedBytes(fault, count);
    ssize_t n = 0;
    if (wanted > 0) {
        do {
            n = ::write(fd_, buffer, wanted);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return afterWrite(-1, count);
    }
    return afterWrite(transferred(fault, count, static_cast<size_t>(n)), count);
}

long SharedFile::size() const {
    if (fd_ >= 0 && journalled() && journalServesReads()) return journalSize(*this);
    return sizeDirect();
}

long SharedFile::sizeDirect() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

bool SharedFile::truncate(long newSize) {
    // A cut is not gathered: what the transaction gathered lands first, then what the cut takes
    // away is saved like the range a write covers.
    const long oldSize = fd_ >= 0 ? sizeDirect() : 0;
    const size_t cut = oldSize > newSize ? static_cast<size_t>(oldSize - newSize) : 0;
    if (!beforeWrite(static_cast<uint64_t>(newSize), cut)) return false;
    if (journalled() && journalServesReads() &&
        (!journalFlush() || !journalSaveRange(*this, static_cast<uint64_t>(newSize), cut))) {
        return false;
    }
    const bool done = ::ftruncate(fd_, static_cast<off_t>(newSize)) == 0;
    afterWrite(done ? static_cast<long>(cut) : -1, cut);
    return done;
}

bool SharedFile::sync() {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

LockResult SharedFile::tryLock(uint32_t offset, uint32_t length, LockMode mode) {
    if (fd_ < 0 || length == 0) return LockResult::lost;
    Hold* held = nullptr;
    for (Hold& hold : holds_) {
        if (hold.offset == offset && hold.length == length) held = &hold;
    }
    // An exclusive hold covers a shared one; a shared hold is upgraded for an exclusive one,
    // when no other station holds the range, until that hold ends.
    if (held && (held->mode == LockMode::exclusive || mode == LockMode::shared)) {
        ++held->count;
        return LockResult::granted;
    }
    int error = setLock(fd_, lockType(mode), offset, length);
    if (error == 0 && held) {
        held->mode = LockMode::exclusive;
        held->upgradedAt = held->count++;
        return LockResult::granted;
    }
    if (error == 0) {
        holds_.push_back({offset, length, 1, mode, 0});
        return LockResult::granted;
    }
    if (error == EAGAIN || error == EACCES) return LockResult::busy;
    lockLost_ = true;  // EIO, ENOLCK: a network file system lost its lease
    return LockResult::lost;
}

LockResult SharedFile::waitForLock(uint32_t offset, uint32_t length, int timeoutMs,
                                   bool interactive, LockMode mode) {
    LockResult result = tryLock(offset, length, mode);
    if (result != LockResult::busy) return result;
    if (interactive && actionAbandoned()) return LockResult::abandoned;
    std::optional<Steady::time_point> deadline;
    if (timeoutMs >= 0) deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
    Wait wait(interactive);
    for (;;) {
        if (deadline && Steady::now() >= *deadline) return LockResult::busy;
        wait.pause(deadline);
        if (interactive && abandonWait()) return LockResult::abandoned;
        result = tryLock(offset, length, mode);
        if (result != LockResult::busy) return result;
    }
}

LockResult SharedFile::lock(uint32_t offset, uint32_t length, LockMode mode) {
    return waitForLock(offset, length, -1, true, mode);
}

LockResult SharedFile::lockFor(uint32_t offset, uint32_t length, int timeoutMs, LockMode mode) {
    return waitForLock(offset, length, std::max(timeoutMs, 0), false, mode);
}

void SharedFile::release(const Hold& hold) {
    // Give back the bytes of hold that no other hold of this handle covers.
    off_t start = hold.offset;
    const off_t end = static_cast<off_t>(hold.offset) + hold.length;
    while (start < end) {
        // The other hold covering start that reaches furthest, if any.
        off_t coveredTo = start;
        for (const Hold& other : holds_) {
            off_t otherEnd = static_cast<off_t>(other.offset) + other.length;
            if (other.offset <= start && otherEnd > coveredTo) coveredTo = otherEnd;
        }
        if (coveredTo > start) {
            start = coveredTo;
            continue;
        }
        // Free up to the next hold that begins inside the range.
        off_t freeTo = end;
        for (const Hold& other : holds_) {
            if (other.offset > start && other.offset < freeTo) freeTo = other.offset;
        }
        setLock(fd_, F_UNLCK, start, freeTo - start);
        start = freeTo;
    }
}

void SharedFile::unlock(uint32_t offset, uint32_t length) {
    auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& hold) {
        return hold.offset == offset && hold.length == length;
    });
    if (it == holds_.end()) return;
    // A lock let go inside a transaction lets go of what was gathered under it too: the writes
    // land while it is held, for whoever takes it next.
    const bool lettingGo = it->count == 1 || it->count == it->upgradedAt + 1;
    if (lettingGo && fd_ >= 0 && journalled() && journalServesReads()) journalFlush();
    if (--it->count > 0) {
        // The end of the exclusive hold that upgraded a shared one: shared again.
        if (it->count == it->upgradedAt && fd_ >= 0) {
            setLock(fd_, F_RDLCK, it->offset, it->length);
            it->mode = LockMode::shared;
            it->upgradedAt = 0;
        }
        return;
    }
    Hold hold = *it;
    holds_.erase(it);
    if (fd_ >= 0) release(hold);
}

void SharedFile::unlockAll() {
    if (fd_ >= 0) {
        for (const Hold& hold : holds_) setLock(fd_, F_UNLCK, hold.offset, hold.length);
    }
    holds_.clear();
}

bool SharedFile::holds(uint32_t offset, uint32_t length) const {
    return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) {
        return hold.offset == offset && hold.length == length;
    });
}

bool locksWork(const std::string& path) {
    SharedFile first;
    SharedFile second;
    if (!first.open(path, false) || !second.open(path, false)) return false;
    // A range past every record, so that stations at work are not disturbed.
    constexpr uint32_t kProbeOffset = 0xFFFFFFF0u;
    constexpr uint32_t kProbeLength = 16;
    switch (first.tryLock(kProbeOffset, kProbeLength)) {
        case LockResult::busy:
            return true;  // another station's probe: its lock is plainly seen
        case LockResult::lost:
        case LockResult::abandoned:  // tryLock never gives it
            return false;
        case LockResult::granted:
            break;
    }
    return second.tryLock(kProbeOffset, kProbeLength) == LockResult::busy;
}

}  // namespace platform
