/*
 * Repeats one positioned system call until the whole range has moved; the descriptor's own file
 * position is neither used nor changed.
 */
#include "platform/whole_transfer.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

template <typename Bytes, typename Call>
bool transferAll(Call call, int fd, uint64_t offset, Bytes* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = call(fd, bytes, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // Zero must end the loop too: at the end of the file pread would return it forever.
        if (n <= 0) return false;
        // Of 100 bytes at offset 50, a call that moves 30 leaves 70 at offset 80.
        bytes += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool readAll(int fd, uint64_t offset, uint8_t* bytes, size_t count) {
    return transferAll(::pread, fd, offset, bytes, count);
}

bool writeAll(int fd, uint64_t offset, const uint8_t* bytes, size_t count) {
    return transferAll(::pwrite, fd, offset, bytes, count);
}

}  // namespace platform
