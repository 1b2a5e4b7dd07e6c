#include "integrity/snapshot.h"

#include <algorithm>
#include <cstring>

#include "bets/bet_file.h"
#include "common/setup_record.h"
#include "notices/notice_file.h"
#include "platform/journal.h"
#include "platform/file_open.h"
#include "platform/journal_format.h"
#include "platform/read_only_file.h"
#include "platform/shared_file.h"
#include "platform/system.h"

namespace check {

namespace {

// A station holds these ranges for one change at a time; longer means it hangs or is stopped,
// and the file is then read without the lock.
constexpr int kLockTimeoutMs = 1000;

struct FileToRead {
    const char* name;
    platform::FileBytes Snapshot::*bytes;
    uint32_t lockOffset;
    uint32_t lockLength;
    bool mayBeMissing;
};

constexpr FileToRead kFiles[] = {
    {kSetupFile, &Snapshot::setup, 0, kSetupRecordSize, false},
    {kNamesFile, &Snapshot::names, 0, 2, false},
    {kCategoriesFile, &Snapshot::categories, 0, 0, false},  // written without a lock
    {kBetsFile, &Snapshot::bets, 0, kBetRecordSize, false},
    {kNoticeFile, &Snapshot::notices, notices::noticeMutexOffset, notices::noticeMutexLength, true},
};

// Undoes in snapshot the entries of the journal's bytes, last first, and names them.
void undoUnfinished(const platform::FileBytes& journal, Snapshot& snapshot) {
    const std::vector<platform::JournalEntry> entries =
        platform::entriesToUndo(journal.data(), journal.size(), &snapshot.unfinished.damage);
    for (const FileToRead& file : kFiles) {
        platform::undoEntriesOf(entries, file.name, snapshot.*file.bytes);
    }
    UnfinishedChange& unfinished = snapshot.unfinished;
    unfinished.ranges = entries.size();
    for (const platform::JournalEntry& entry : entries) {
        if (std::find(unfinished.files.begin(), unfinished.files.end(), entry.file) ==
            unfinished.files.end()) {
            unfinished.files.push_back(entry.file);
        }
    }
}

}  // namespace

std::optional<ReadError> readSnapshot(const std::string& directory, Snapshot& snapshot,
                                      int waitSeconds) {
    snapshot.unfinished = {};
    const std::string journalPath = directory + platform::kJournalFileName;
    platform::SharedFile writeLock;
    if (writeLock.openReadOnly(journalPath) &&
        platform::lockForReading(writeLock, waitSeconds * 1000) == platform::LockResult::busy) {
        return ReadError{"a station has held the write lock for " + std::to_string(waitSeconds) +
                             " s",
                         true};
    }
    for (const FileToRead& file : kFiles) {
        const std::string path = directory + file.name;
        platform::WholeFile whole =
            platform::readWholeFile(path, file.lockOffset, file.lockLength, kLockTimeoutMs);
        if (whole.status == platform::WholeFile::missing && file.mayBeMissing) {
            whole.bytes.clear();
        } else if (whole.status != platform::WholeFile::read) {
            return ReadError{"cannot read " + path + ": " + platform::openErrorText(whole.error)};
        }
        snapshot.*file.bytes = std::move(whole.bytes);
    }
    // Read under the same lock as the files: a change is in it only when its station died (or
    // is stopped, when the lock could not be had).
    const platform::WholeFile journal = platform::readWholeFile(journalPath, 0, 0, 0);
    if (journal.status == platform::WholeFile::read) undoUnfinished(journal.bytes, snapshot);
    snapshot.strays = platform::tempFilesIn(directory);
    if (journal.error == platform::kNotRegularFile) {
        snapshot.unfinished.damage =
            std::string(platform::kJournalFileName) + " is not a regular file.";
    }
    return std::nullopt;
}

}  // namespace check
