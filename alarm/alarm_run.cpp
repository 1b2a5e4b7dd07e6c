#include "alarm/alarm_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "alarm/compaction.h"
#include "alarm/notice_display.h"
#include "notices/notice_file.h"
#include "platform/journal.h"
#include "platform/user_message.h"

namespace alarm_tool {

namespace {

using notices::NoticeBytes;
using notices::noticeDiskSize;
using notices::NoticeRecord;

enum class Step { next, restart, stop };

class NoticeShower {
public:
    NoticeShower(const Options& options, const std::string& path, Console& console)
        : options_(options), path_(path), console_(console), now_(bets::nowStamp()) {}

    void run() {
        if (file_.open(path_, false)) {
            file_.journalWrites("Unable to write notice file.");
        } else if (!openForShowingOnly()) {
            return;
        }
        Step step;
        do {
            step = pass();
        } while (step == Step::restart);
    }

private:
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

    // One reading of the file as it stands, without the mutex: every candidate is checked again
    // under it before it is shown.
    Step pass() {
        const long size = file_.size();
        if (size < 0) return Step::stop;
        // Records are addressed with 32-bit offsets, as in every data file.
        const uint64_t end = std::min<uint64_t>(size, UINT32_MAX);
        std::vector<uint8_t> block(noticeBlockRecords * noticeDiskSize);
        for (uint64_t offset = 0; offset + noticeDiskSize <= end;) {
            size_t wanted = std::min<uint64_t>(block.size(), end - offset);
            long got = file_.readAt(static_cast<uint32_t>(offset), block.data(), wanted);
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

    // Each notice is marked in a transaction of its own, so that a tool that dies leaves none
    // half marked and no station waits for a player reading his notices.
    Step show(uint32_t offset, const uint8_t* seen, const NoticeRecord& record) {
        if (showOnly_) return printAndPlay(record) ? Step::next : Step::stop;
        platform::Transaction transaction;
        bool replaced = false;
        platform::LockResult begun = transaction.begin();
        notices::MutexResult locked = notices::MutexResult::lockLost;
        if (begun == platform::LockResult::granted) {
            locked =
                notices::lockNoticeFile(file_, path_, notices::NoticeAccess::readWrite, &replaced);
        }
        switch (locked) {
            case notices::MutexResult::locked:
                break;
            case notices::MutexResult::cannotOpen:
            case notices::MutexResult::abandoned:  // the tool has no abandon hook
                return Step::stop;
            case notices::MutexResult::lockLost:
                std::fputs("The data files cannot be locked.\n", console_.err);
                return Step::stop;
        }
        // A compaction replaced the file: every notice shown so far was done and is gone, so
        // the new file is read from its start.
        if (replaced) {
            notices::unlockNoticeFile(file_);
            return Step::restart;
        }
        NoticeBytes current;
        bool unchanged = file_.readAt(offset, current.data(), current.size()) ==
                             static_cast<long>(current.size()) &&
                         std::memcmp(current.data(), seen, current.size()) == 0;
        if (!unchanged) {  // another run showed it meanwhile
            notices::unlockNoticeFile(file_);
            return Step::next;
        }
        if (!printNotice(console_.out, record)) {
            notices::unlockNoticeFile(file_);
            reportPrintFailure();
            return Step::stop;
        }
        file_.writeAt(offset + notices::noticeKindOffset, &notices::nkDone, 1);
        notices::unlockNoticeFile(file_);
        if (!transaction.commit()) return Step::stop;  // said on err
        playAndWait(record);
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
    bool showOnly_ = false;  // the file cannot be written: notices are shown, not marked
};

}  // namespace

int runAlarm(const Options& options, const std::string& dataDirectory, Console& console) {
    const std::string path = dataDirectory + notices::noticeFileName;
    platform::useJournalIn(dataDirectory);
    // What the journal's transactions say goes where the tool's own failures go.
    const platform::MessageHook previous =
        platform::setMessageHook([&console](platform::MessageKind, const std::string& text) {
            std::fprintf(console.err, "wg_alarm: %s\n", text.c_str());
        });
    // A change that a station left half done when it died is undone before the notices are
    // read; a directory this player may only read is shown all the same.
    platform::recoverJournal();
    NoticeShower(options, path, console).run();
    if (options.id == 0) compactNoticeFile(path, dataDirectory, console.err);
    platform::setMessageHook(previous);
    return 0;
}

}  // namespace alarm_tool
