#include "alarm/compaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "alarm/notice_display.h"
#include "notices/notice_file.h"
#include "platform/journal.h"
#include "platform/system.h"

namespace alarm_tool {

namespace {

using notices::noticeDiskSize;

// The kept records go out in writes of a MiB: ext4 fills its page cache from a 54 KiB write at
// nearly twice the cost a byte of a 1 MiB one. Writeback of the new file starts after each, so
// that the final fsync has little left to do.
constexpr size_t kWriteBytes = 1 << 20;

// Done notices go, and so do account 0's of a kind the tool does not know: this run handled them.
bool keep(const uint8_t* bytes) {
    char kind = notices::noticeKindOf(bytes);
    if (kind == notices::nkDone) return false;
    return notices::noticePlayerId(bytes) != 0 || isShownKind(kind);
}

bool writeAll(platform::SharedFile& out, const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    const long n = out.append(bytes, count);
    if (n >= 0 && static_cast<size_t>(n) != count) errno = ENOSPC;
    return n == static_cast<long>(count);
}

// Copies the records to keep from file to out; false with errno on failure.
bool copyKept(platform::SharedFile& file, platform::SharedFile& replacement) {
    std::vector<uint8_t> in(noticeBlockRecords * noticeDiskSize);
    std::vector<uint8_t> out(kWriteBytes + in.size());
    uint32_t offset = 0;
    size_t pending = 0;  // bytes of out not written yet
    off_t written = 0;
    for (;;) {
        long got = file.readAt(offset, in.data(), in.size());
        if (got < 0) return false;
        size_t whole = static_cast<size_t>(got) / noticeDiskSize * noticeDiskSize;
        for (size_t at = 0; at < whole; at += noticeDiskSize) {
            if (!keep(&in[at])) continue;
            std::memcpy(&out[pending], &in[at], noticeDiskSize);
            pending += noticeDiskSize;
        }
        // A partial record can only be the file's last bytes; it stays as it is.
        size_t tail = static_cast<size_t>(got) - whole;
        std::memcpy(&out[pending], &in[whole], tail);
        pending += tail;
        const bool last = static_cast<size_t>(got) < in.size();
        if (pending >= kWriteBytes || last) {
            if (!writeAll(replacement, out.data(), pending)) return false;
            ::sync_file_range(replacement.fd(), written, static_cast<off_t>(pending),
                              SYNC_FILE_RANGE_WRITE);
            written += static_cast<off_t>(pending);
            pending = 0;
        }
        if (last) return true;
        offset += static_cast<uint32_t>(got);
    }
}

// Fills the new file like the old one: same permissions, so that every station can still
// use it; then makes its contents durable before it takes the old one's name.
bool writeReplacement(platform::SharedFile& file, platform::SharedFile& replacement) {
    struct stat old {};
    if (::fstat(file.fd(), &old) != 0 || ::fchmod(replacement.fd(), old.st_mode & 07777) != 0) {
        return false;
    }
    if (!copyKept(file, replacement)) return false;
    // The old file's cached pages are freed while the new file goes to the disk, not after the
    // rename, when deleting the old file would free them and add a millisecond or two.
    ::posix_fadvise(file.fd(), 0, 0, POSIX_FADV_DONTNEED);
    return replacement.sync();
}

}  // namespace

platform::LockResult compactNoticeFile(const std::string& path, const std::string& dataDirectory,
                                       std::FILE* err) {
    // The write lock keeps every writer out while the file is copied and replaced; nothing is
    // journalled, since the rename replaces the file whole or not at all.
    platform::Transaction transaction;
    const platform::LockResult begun = transaction.begin();
    if (begun != platform::LockResult::granted) return begun;
    platform::SharedFile file;
    switch (notices::lockNoticeFile(file, path, notices::NoticeAccess::readWrite)) {
        case notices::MutexResult::locked:
            break;
        case notices::MutexResult::cannotOpen:
            return platform::LockResult::granted;  // removed since the notices were shown
        case notices::MutexResult::abandoned:
            return platform::LockResult::abandoned;
        case notices::MutexResult::lockLost:
            return platform::LockResult::lost;
    }
    // A compaction killed while it copied left its copy; under the lock no other is at work.
    for (const std::string& stray : platform::tempFilesIn(dataDirectory)) {
        platform::deleteFile(dataDirectory + stray);
    }
    if (file.size() > static_cast<long>(UINT32_MAX)) {
        std::fputs("wg_alarm: the notice file is too large to compact; it is left as it was.\n",
                   err);
        return platform::LockResult::granted;
    }
    int fd = -1;
    std::string temp = platform::createTempFile(dataDirectory, fd);
    platform::SharedFile replacement;
    if (!temp.empty()) {
        ::close(fd);
        if (!replacement.open(temp, false)) {
            platform::deleteFile(temp);
            temp.clear();
        }
    }
    if (temp.empty()) {
        std::fprintf(err,
                     "wg_alarm: cannot create a temporary file in %s: %s; "
                     "the notice file is left as it was.\n",
                     dataDirectory.empty() ? "." : dataDirectory.c_str(), std::strerror(errno));
        return platform::LockResult::granted;
    }
    bool written = writeReplacement(file, replacement);
    int error = errno;
    replacement.close();
    if (written && platform::renameFile(temp, path)) {
        platform::syncDirectoryOf(path);
        transaction.commit();
        return platform::LockResult::granted;  // the mutex ends with file
    }
    if (written) error = errno;
    platform::deleteFile(temp);
    std::fprintf(err,
                 "wg_alarm: cannot write the compacted notice file %s: %s; "
                 "the notice file is left as it was.\n",
                 temp.c_str(), std::strerror(error));
    return platform::LockResult::granted;
}

}  // namespace alarm_tool
