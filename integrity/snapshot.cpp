#include "integrity/snapshot.h"

#include <cstring>

#include "bets/bet_file.h"
#include "common/setup_record.h"
#include "notices/notice_file.h"
#include "platform/read_only_file.h"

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

}  // namespace

std::optional<ReadError> readSnapshot(const std::string& directory, Snapshot& snapshot) {
    for (const FileToRead& file : kFiles) {
        const std::string path = directory + file.name;
        platform::WholeFile whole =
            platform::readWholeFile(path, file.lockOffset, file.lockLength, kLockTimeoutMs);
        if (whole.status == platform::WholeFile::missing && file.mayBeMissing) {
            whole.bytes.clear();
        } else if (whole.status != platform::WholeFile::read) {
            return ReadError{"cannot read " + path + ": " + std::strerror(whole.error)};
        }
        snapshot.*file.bytes = std::move(whole.bytes);
    }
    return std::nullopt;
}

}  // namespace check
