#include "bets/bet_file.h"

#include "common/paths.h"
#include "platform/journal.h"

namespace {

platform::SharedFile file;

}  // namespace

platform::SharedFile& betFile() {
    return file;
}

bool openBetFile() {
    if (file.isOpen()) return true;
    const bool existed = file.open(betsPath, false);
    if (!existed && !file.open(betsPath, true)) return false;
    file.journalWrites("Unable to write bet file.");
    if (existed) return true;
    // Only an empty file gets its header: another station may have created it just now.
    platform::Transaction transaction;
    if (transaction.begin() != platform::LockResult::granted) return true;
    if (file.lock(0, kBetRecordSize) != platform::LockResult::granted) return true;
    if (file.size() == 0) {
        const uint8_t zero[kBetRecordSize] = {};
        file.writeAt(0, zero, kBetRecordSize);
    }
    file.unlock(0, kBetRecordSize);
    transaction.commit();
    return true;
}

void closeBetFile() {
    file.close();
}

BetFileHeader readBetFileHeader() {
    uint8_t bytes[kBetRecordSize] = {};
    if (file.readAt(0, bytes, kBetRecordSize) != static_cast<long>(kBetRecordSize)) {
        return BetFileHeader{};
    }
    return decodeBetFileHeader(bytes);
}
