/*
 * Appends notices to the notice file, one encoded record at a time. Both notice functions build a
 * record and hand it to appendRecord, which begins a transaction, takes the file's mutex inside
 * it, writes, releases the mutex and commits. A failure before the commit returns false with the
 * transaction not committed.
 */
#include "notices/notice_file.h"

#include "platform/file_open.h"
#include "platform/journal.h"

namespace notices {

MutexResult lockNoticeFile(platform::SharedFile& file, const std::string& path, NoticeAccess access,
                           bool* replaced) {
    if (replaced) *replaced = false;
    const bool append = access == NoticeAccess::append;
    for (;;) {
        // Opens on the first pass if the caller's handle is closed, and again after a replaced
        // file was closed below.
        if (!file.isOpen() && !file.open(path, append, append)) return MutexResult::cannotOpen;
        file.journalWrites("Unable to write notice file.");
        switch (file.lock(noticeMutexOffset, noticeMutexLength)) {
            case platform::LockResult::granted:
                break;
            case platform::LockResult::abandoned:
                return MutexResult::abandoned;
            case platform::LockResult::busy:
            case platform::LockResult::lost:
                return MutexResult::lockLost;
        }
        // Tested only once the lock is held, because the file can be replaced during the wait; a
        // record written to the old file would be lost.
        if (platform::openedFileIsAt(file.fd(), path)) return MutexResult::locked;
        file.close();
        if (replaced) *replaced = true;
    }
}

void unlockNoticeFile(platform::SharedFile& file) {
    file.unlock(noticeMutexOffset, noticeMutexLength);
}

bool appendRecord(const std::string& path, const NoticeRecord& record) {
    // Opened and closed outside the transaction, which keeps other stations out meanwhile.
    platform::SharedFile file;
    // The second open creates a missing file, and the directory is then synced so that the new
    // name survives a crash. If both fail, the handle stays closed and lockNoticeFile tries again,
    // which leads to the error message.
    if (!file.open(path, false, true) && file.open(path, true, true)) {
        platform::syncDirectoryOf(path);
    }
    platform::Transaction transaction;
    if (transaction.begin() != platform::LockResult::granted) return false;
    switch (lockNoticeFile(file, path, NoticeAccess::append)) {
        case MutexResult::locked:
            break;
        case MutexResult::cannotOpen:
            platform::failTransaction("Unable to write notice file.");
            return false;
        case MutexResult::lockLost:
            platform::failTransaction("The data files cannot be locked.");
            return false;
        case MutexResult::abandoned:
            platform::failTransaction(nullptr);  // the caller says so
            return false;
    }
    NoticeBytes bytes = encodeNotice(record);
    // Part of a record (a full disk) would shift every later record: the rollback cuts it off.
    const bool written = file.append(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    unlockNoticeFile(file);
    // After a short write the commit is not even tried.
    return written && transaction.commit();
}

bool appendNotice(const std::string& path, float amount, int16_t playerId, char noticeKind) {
    char text[14];
    formatAmount(amount, text);
    return appendRecord(path, makeNotice(text, playerId, noticeKind));
}

bool appendDateNotice(const std::string& path, const bets::DateStamp& stamp, int16_t playerId,
                      char noticeKind) {
    // Compiles only while the stamp's text is exactly 14 characters, the array size makeNotice
    // takes.
    return appendRecord(path, makeNotice(stamp.text, playerId, noticeKind));
}

}  // namespace notices
