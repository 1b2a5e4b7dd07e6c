#include "alarm/alarm_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "alarm/compaction.h"
#include "alarm/notice_display.h"
#include "notices/notice_file.h"
#include "platform/journal.h"
#include "platform/journal_format.h"
#include "platform/read_only_file.h"
#include "platform/user_message.h"

namespace alarm_tool {

namespace {

using notices::NoticeBytes;
using notices::noticeDiskSize;
using notices::NoticeRecord;

enum class Step { next, restart, stop };

// The status of a run whose lock ended as result: 0 when granted, else said on err.
int statusOfLock(platform::LockResult result, const Options& options, std::FILE* err) {
    switch (result) {
        case platform::LockResult::granted:
            return 0;
        case platform::LockResult::abandoned:
            return reportTimeout(options, err);
        default:
            std::fputs("wg_alarm: The data files cannot be locked.\n", err);
            return kStatusUnusable;
    }
}

class NoticeShower {
public:
    NoticeShower(const Options& options, const std::string& path, Console& console)
        : options_(options), path_(path), console_(console), now_(bets::nowStamp()) {}

    // The exit status.
    int run() {
        if (file_.open(path_, false)) {
            file_.journalWrites("Unable to write notice file.");
        } else if (!openForShowingOnly()) {
            return 0;
        }
        const int had = showOnly_ ? readAsRolledBack() : claim();
        if (had != 0) return had;
        Step step;
        do {
            step = pass();
        } while (step == Step::restart);
        return status_;
    }

private:
    // Waits for another run for this player to end (bounded like every wait of the tool).
    int claim() {
        if (!claim_.open(platform::journalPath(), false)) return 0;  // a player who may not write
        const uint32_t offset = claimOffset(options_.id);
        return lockStatus(claim_.lock(offset, 1));
    }

    int lockStatus(platform::LockResult result) {
        return statusOfLock(result, options_, console_.err);
    }

    // A notice file this player may read but not write (permissions, a read-only file system):
    // its due notices are shown all the same, unmarked, and the player is told why. False when
    // there is nothing to show (no notice was ever written).
    bool openForShowingOnly() {
        const int error = errno;
        if ((error != EACCES && error != EPERM && error != EROFS) || !file_.openReadOnly(path_)) {
            return false;
        }
        std::fprintf(console_.err, "wg_alarm: the notices cannot be marked done: %s: %s\n",
                     path_.c_str(), std::strerror(error));
        showOnly_ = true;
        return true;
    }

    // This player cannot roll back a change that a station left unfinished when it died, so the
    // file is read whole between changes (under the write lock taken shared) and with what that
    // change's journal would undo undone: no notice it appended is shown, none it marked is
    // left out.
    int readAsRolledBack() {
        platform::SharedFile journal;
        if (journal.openReadOnly(platform::journalPath())) {
            const int locked = lockStatus(platform::lockForReading(journal, -1));
            if (locked != 0) return locked;
        }
        platform::WholeFile file = platform::readWholeFile(path_, 0, 0, 0);
        if (file.status == platform::WholeFile::read) rolledBack_ = std::move(file.bytes);
        const platform::WholeFile changes =
            platform::readWholeFile(platform::journalPath(), 0, 0, 0);
        if (changes.status == platform::WholeFile::read) {
            platform::undoEntriesOf(
                platform::entriesToUndo(changes.bytes.data(), changes.bytes.size()),
                notices::noticeFileName, rolledBack_);
        }
        return 0;  // the lock ends with journal, before anything is printed
    }

    long fileSize() { return showOnly_ ? static_cast<long>(rolledBack_.size()) : file_.size(); }

    long readAt(uint64_t offset, uint8_t* buffer, size_t count) {
        if (!showOnly_) return file_.readAt(static_cast<uint32_t>(offset), buffer, count);
        count = std::min<uint64_t>(count, rolledBack_.size() - offset);
        std::memcpy(buffer, rolledBack_.data() + offset, count);
        return static_cast<long>(count);
    }

    // One reading of the file as it stands, without the mutex: every candidate is checked again
    // under it when it is marked.
    Step pass() {
        const long size = fileSize();
        if (size < 0) return Step::stop;
        // Records are addressed with 32-bit offsets, as in every data file.
        const uint64_t end = std::min<uint64_t>(size, UINT32_MAX);
        std::vector<uint8_t> block(noticeBlockRecords * noticeDiskSize);
        for (uint64_t offset = 0; offset + noticeDiskSize <= end;) {
            size_t wanted = std::min<uint64_t>(block.size(), end - offset);
            long got = readAt(offset, block.data(), wanted);
            size_t whole = got < 0 ? 0 : static_cast<size_t>(got) / noticeDiskSize * noticeDiskSize;
            if (whole == 0) break;
            for (size_t at = 0; at < whole; at += noticeDiskSize) {
                if (notices::noticePlayerId(&block[at]) != options_.id) continue;
                NoticeRecord record = notices::decodeNotice(&block[at]);
                if (!isDue(record, now_)) continue;
                Step step = show(static_cast<uint32_t>(offset + at), &block[at], record);
                if (step != Step::next) return step;
            }
            offset += whole;
        }
        return Step::next;
    }

    // Printed under the claim alone, then marked in a short transaction of its own, so that
    // nothing under the write lock waits for the output, and a run killed in between leaves
    // the notice due to be shown again.
    Step show(uint32_t offset, const uint8_t* seen, const NoticeRecord& record) {
        if (showOnly_) return printAndPlay(record) ? Step::next : Step::stop;
        NoticeBytes bytes;
        std::memcpy(bytes.data(), seen, bytes.size());
        // Printed already, before a compaction replaced the file it was read from.
        const auto printed = std::find(printed_.begin(), printed_.end(), bytes);
        const bool printedBefore = printed != printed_.end();
        if (printedBefore) {
            printed_.erase(printed);
        } else if (!printNotice(console_.out, record)) {
            reportPrintFailure();
            return Step::stop;
        }
        const Step step = markDone(offset, bytes);
        if (step == Step::restart) printed_.push_back(bytes);
        if (step == Step::next && !printedBefore) playAndWait(record);
        return step;
    }

    Step markDone(uint32_t offset, const NoticeBytes& seen) {
        platform::Transaction transaction;
        bool replaced = false;
        const platform::LockResult begun = transaction.begin();
        if (begun != platform::LockResult::granted) {
            status_ = lockStatus(begun);
            return Step::stop;
        }
        switch (notices::lockNoticeFile(file_, path_, notices::NoticeAccess::readWrite, &replaced)) {
            case notices::MutexResult::locked:
                break;
            case notices::MutexResult::cannotOpen:
                return Step::stop;
            case notices::MutexResult::abandoned:
                status_ = lockStatus(platform::LockResult::abandoned);
                return Step::stop;
            case notices::MutexResult::lockLost:
                status_ = lockStatus(platform::LockResult::lost);
                return Step::stop;
        }
        // A compaction replaced the file: every notice marked so far is gone, and the one
        // printed is looked for in the new file from its start.
        if (replaced) {
            notices::unlockNoticeFile(file_);
            return Step::restart;
        }
        NoticeBytes current;
        const bool unchanged = file_.readAt(offset, current.data(), current.size()) ==
                                   static_cast<long>(current.size()) &&
                               current == seen;
        if (unchanged) file_.writeAt(offset + notices::noticeKindOffset, &notices::nkDone, 1);
        notices::unlockNoticeFile(file_);
        if (!transaction.commit()) {  // said on err
            status_ = kStatusUnusable;
            return Step::stop;
        }
        return Step::next;
    }

    bool printAndPlay(const NoticeRecord& record) {
        if (!printNotice(console_.out, record)) {
            reportPrintFailure();
            return false;
        }
        playAndWait(record);
        return true;
    }

    void reportPrintFailure() {
        std::fputs("wg_alarm: the notices cannot be written; none more is marked done.\n",
                   console_.err);
    }

    void playAndWait(const NoticeRecord& record) {
        console_.tone.playTune(tuneFor(record.noticeKind));
        if (options_.wait) std::fgetc(console_.in);
    }

    const Options& options_;
    const std::string& path_;
    Console& console_;
    const bets::DateStamp now_;
    platform::SharedFile file_;
    platform::SharedFile claim_;
    std::vector<NoticeBytes> printed_;  // printed, not marked before the file was replaced
    bool showOnly_ = false;             // the file cannot be written: notices are shown, not marked
    platform::FileBytes rolledBack_;    // what is shown then: the file, a dead station's change undone
    int status_ = 0;
};

}  // namespace

int reportTimeout(const Options& options, std::FILE* err) {
    std::fprintf(err, "wg_alarm: another station has held the data for %d s; giving up.\n",
                 options.waitSeconds);
    return kStatusTimedOut;
}

int runAlarm(const Options& options, const std::string& dataDirectory, Console& console) {
    const std::string path = dataDirectory + notices::noticeFileName;
    const std::string directory = dataDirectory.empty() ? "." : dataDirectory;
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        const int error = ::stat(directory.c_str(), &st) != 0 ? errno : ENOTDIR;
        std::fprintf(console.err, "wg_alarm: cannot use the data directory %s: %s\n",
                     directory.c_str(), std::strerror(error));
        return kStatusUnusable;
    }
    // No notice was ever written: nothing to show, and nothing is made in the directory.
    if (::access(path.c_str(), F_OK) != 0) return 0;
    platform::useJournalIn(dataDirectory);
    // What the journal's transactions say goes where the tool's own failures go.
    const platform::MessageHook previous =
        platform::setMessageHook([&console](platform::MessageKind, const std::string& text) {
            std::fprintf(console.err, "wg_alarm: %s\n", text.c_str());
        });
    // Every wait of the run ends after the time the options give.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.waitSeconds);
    platform::setAbandonHook([deadline] { return std::chrono::steady_clock::now() >= deadline; });
    platform::ActionScope run;
    // A change that a station left half done when it died is undone before the notices are
    // read; a directory this player may only read is shown all the same.
    int status = 0;
    if (platform::recoverJournal() == platform::LockResult::abandoned) {
        status = reportTimeout(options, console.err);
    } else {
        status = NoticeShower(options, path, console).run();
    }
    if (status == 0 && options.id == 0) {
        status = statusOfLock(compactNoticeFile(path, dataDirectory, console.err), options,
                              console.err);
    }
    platform::setAbandonHook(nullptr);
    platform::setMessageHook(previous);
    return status;
}

}  // namespace alarm_tool
