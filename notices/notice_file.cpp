#include "notices/notice_file.h"

#include <sys/stat.h>

namespace notices {

namespace {

bool stillAtPath(const platform::SharedFile& file, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(file.fd(), &opened) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

MutexResult lockNoticeFile(platform::SharedFile& file, const std::string& path, NoticeAccess access,
                           bool* replaced) {
    if (replaced) *replaced = false;
    const bool append = access == NoticeAccess::append;
    for (;;) {
        if (!file.isOpen() && !file.open(path, append, append)) return MutexResult::cannotOpen;
        switch (file.lock(noticeMutexOffset, noticeMutexLength)) {
            case platform::LockResult::granted:
                break;
            case platform::LockResult::abandoned:
                return MutexResult::abandoned;
            case platform::LockResult::busy:
            case platform::LockResult::lost:
                return MutexResult::lockLost;
        }
        if (stillAtPath(file, path)) return MutexResult::locked;
        file.close();
        if (replaced) *replaced = true;
    }
}

void unlockNoticeFile(platform::SharedFile& file) {
    file.unlock(noticeMutexOffset, noticeMutexLength);
}

bool appendRecord(const std::string& path, const NoticeRecord& record) {
    platform::SharedFile file;
    if (lockNoticeFile(file, path, NoticeAccess::append) != MutexResult::locked) return false;
    NoticeBytes bytes = encodeNotice(record);
    const long before = file.size();
    bool written = file.append(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    // Part of a record (a full disk) would shift every later record: the file loses it again,
    // and with it only this notice.
    if (!written && before >= 0) file.truncate(before);
    unlockNoticeFile(file);
    return written;
}

bool appendNotice(const std::string& path, float amount, int16_t playerId, char noticeKind) {
    char text[14];
    formatAmount(amount, text);
    return appendRecord(path, makeNotice(text, playerId, noticeKind));
}

bool appendDateNotice(const std::string& path, const bets::DateStamp& stamp, int16_t playerId,
                      char noticeKind) {
    return appendRecord(path, makeNotice(stamp.text, playerId, noticeKind));
}

}  // namespace notices
