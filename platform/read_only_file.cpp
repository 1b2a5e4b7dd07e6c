#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <thread>

#include "platform/file_open.h"

namespace platform {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t roundedToHugePages(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

// F_OFD_SETLK of a shared (type F_RDLCK) or no (F_UNLCK) lock; true when it took effect.
bool setSharedLock(int fd, short type, uint32_t offset, uint32_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    fl.l_pid = 0;  // required for OFD locks
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Tries for the shared lock until timeoutMs have passed; writers hold it only for one change.
bool lockShared(int fd, uint32_t offset, uint32_t length, int timeoutMs) {
    using Steady = std::chrono::steady_clock;
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (setSharedLock(fd, F_RDLCK, offset, length)) return true;
        if ((errno != EAGAIN && errno != EACCES) || Steady::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

void* allocateLarge(size_t bytes) {
    if (bytes < kHugePage) return ::operator new(bytes);
    const size_t length = roundedToHugePages(bytes);
    void* block =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    ::madvise(block, length, MADV_HUGEPAGE);  // only a wish: without it, ordinary pages
    return block;
}

void freeLarge(void* block, size_t bytes) {
    if (bytes < kHugePage) {
        ::operator delete(block);
    } else {
        ::munmap(block, roundedToHugePages(bytes));
    }
}

WholeFile readWholeFile(const std::string& path, uint32_t lockOffset, uint32_t lockLength,
                        int lockTimeoutMs) {
    WholeFile result;
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0) {
        result.error = errno;
        result.status = errno == ENOENT ? WholeFile::missing : WholeFile::failed;
        return result;
    }
    const bool locked = lockLength > 0 && lockShared(fd, lockOffset, lockLength, lockTimeoutMs);
    // Straight into the buffer, sized by the file and grown if a writer extends it meanwhile.
    struct stat st {};
    size_t done = 0;
    result.bytes.resize(::fstat(fd, &st) == 0 ? static_cast<size_t>(st.st_size) + 1 : 1 << 16);
    for (;;) {
        if (done == result.bytes.size()) result.bytes.resize(2 * done);
        ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n == 0) {
            result.status = WholeFile::read;
            break;
        } else if (errno != EINTR) {
            result.error = errno;
            done = 0;
            break;
        }
    }
    result.bytes.resize(done);
    if (locked) setSharedLock(fd, F_UNLCK, lockOffset, lockLength);
    ::close(fd);
    return result;
}

}  // namespace platform
