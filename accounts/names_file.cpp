/*
 * Keeps the names file open and converts its records between scrambled bytes and PlayerRecord.
 * Reading takes no lock, and a write counts as done only when all its bytes went out. The count's
 * write locks the header itself, while record writes rely on a lock the caller already holds.
 * playerCount is a shared copy that reading refreshes and closing resets; writing a count leaves
 * it alone, so the caller updates it.
 */
#include "accounts/names_file.h"

#include <cstring>

#include "common/paths.h"
#include "common/scramble.h"
#include "platform/user_message.h"

int16_t playerCount = 0;

namespace {

platform::SharedFile file;

constexpr uint32_t kHeaderLength = 2;

}  // namespace

platform::SharedFile& namesFile() {
    return file;
}

bool namesFileOpen() {
    return file.isOpen();
}

void closeNamesFile() {
    file.close();
    playerCount = 0;
}

bool openNamesFile() {
    return platform::openDataFile(file, namesPath, "Unable to write names file.", kHeaderLength);
}

int16_t readPlayerCount() {
    uint8_t bytes[kHeaderLength] = {0, 0};
    if (file.readAt(0, bytes, kHeaderLength) != static_cast<long>(kHeaderLength)) {
        // A short read may have filled one byte, so both are cleared rather than taking half a
        // count.
        bytes[0] = bytes[1] = 0;
    }
    // The low byte comes first: 44 and 1 give 44 + 256 = 300. Two bytes of 255 give -1, which
    // playerCountDamaged() catches as negative.
    playerCount = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    return playerCount;
}

// A count of 3 needs at least 2 + 3 * 50 = 152 bytes. A longer file passes, as a record is written
// before the count that includes it.
bool playerCountDamaged() {
    // A file another station has just created holds no count yet: it reads as 0 and is new.
    return playerCount < 0 || playerCount > kMaxPlayers ||
           (playerCount > 0 && file.size() < static_cast<long>(playerRecordOffset(playerCount)));
}

void reportNamesFileDamaged() {
    platform::showMessage(platform::MessageKind::error,
                          "The names file " + namesPath + " is damaged.");
}

bool writePlayerCount(int16_t count) {
    const platform::LockResult locked = file.lock(0, kHeaderLength);
    if (locked != platform::LockResult::granted) {
        platform::failTransaction(
            locked == platform::LockResult::lost ? "The data files cannot be locked." : nullptr);
        return false;
    }
    const uint16_t value = static_cast<uint16_t>(count);
    const uint8_t bytes[kHeaderLength] = {static_cast<uint8_t>(value),
                                          static_cast<uint8_t>(value >> 8)};
    bool written = file.writeAt(0, bytes, kHeaderLength) == static_cast<long>(kHeaderLength);
    file.unlock(0, kHeaderLength);
    return written;
}

bool readPlayerRecord(int n, PlayerRecord& record) {
    uint8_t bytes[kPlayerRecordSize];
    if (file.readAt(playerRecordOffset(n), bytes, kPlayerRecordSize) !=
        static_cast<long>(kPlayerRecordSize)) {
        record = PlayerRecord{};
        return false;
    }
    // The steps of writePlayerRecord in reverse: the bytes must be unscrambled before they can be
    // decoded.
    unscrambleRecord(bytes, kPlayerRecordSize);
    record = decodePlayerRecord(bytes);
    return true;
}

bool writePlayerRecord(int n, const PlayerRecord& record) {
    uint8_t bytes[kPlayerRecordSize];
    encodePlayerRecord(record, bytes);
    scrambleRecord(bytes, kPlayerRecordSize);
    return file.writeAt(playerRecordOffset(n), bytes, kPlayerRecordSize) ==
           static_cast<long>(kPlayerRecordSize);
}

// Record 1 covers bytes 52 to 101, so a record's lock never overlaps the header's or another
// record's.
platform::LockResult lockPlayerRecord(int n) {
    return file.lock(playerRecordOffset(n), kPlayerRecordSize);
}

void unlockPlayerRecord(int n) {
    file.unlock(playerRecordOffset(n), kPlayerRecordSize);
}

// Call it only with a result other than granted: everything except abandoned, granted included,
// comes out as lockLost.
RecordChange recordChangeOf(platform::LockResult failed) {
    return failed == platform::LockResult::abandoned ? RecordChange::abandoned
                                                     : RecordChange::lockLost;
}

void reportRecordChange(RecordChange change) {
    if (change == RecordChange::abandoned)
        platform::showLockFailure(platform::LockResult::abandoned);
    if (change == RecordChange::lockLost) platform::showLockFailure(platform::LockResult::lost);
}
