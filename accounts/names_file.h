// wg_names.dat: a 2-byte player count (not scrambled) followed by 50-byte scrambled player
// records; a player's id is the number of his record. The file stays open for the whole run.
#pragma once

#include <cstdint>

#include "accounts/player_record.h"
#include "platform/shared_file.h"

// The most accounts the player table holds.
constexpr int kMaxPlayers = 256;

// The count as last read or written by this station.
extern int16_t playerCount;

constexpr uint32_t playerRecordOffset(int n) {
    return 2u + static_cast<uint32_t>(kPlayerRecordSize) * static_cast<uint32_t>(n);
}

// Opens namesPath, creating it with playerCount 0 when missing; true when the file is open.
bool openNamesFile();
bool namesFileOpen();
void closeNamesFile();
platform::SharedFile& namesFile();

// Reads the count without a lock into playerCount and returns it; a short file counts 0.
int16_t readPlayerCount();
// True when playerCount (as read last) is more than the file holds: outside 0..256, or beyond
// its whole records. Only damage gives such a count, since an account's record is written
// before the count that takes it in; trusted, a count of 65535 would make every name new and
// 300 would refuse every account.
bool playerCountDamaged();
// Says which file is damaged: "The names file <path> is damaged." (platform::showMessage).
void reportNamesFileDamaged();
// Writes playerCount under the header lock (bytes 0-1). False when the lock was lost.
bool writePlayerCount();

// Reads and unscrambles record n. A record that cannot be read whole is returned all zero
// (an empty name, which no login matches) and the result is false.
bool readPlayerRecord(int n, PlayerRecord& record);
// Scrambles a copy of record and writes it as record n; false when not written whole.
bool writePlayerRecord(int n, const PlayerRecord& record);

// The lock of record n's 50 bytes: granted, lost or abandoned (nothing may be written then).
platform::LockResult lockPlayerRecord(int n);
void unlockPlayerRecord(int n);

// Locks record n, reads it, lets change edit it, writes it back and unlocks; what the file
// holds meanwhile (money booked by another station) survives except for what change sets. The
// record as written is left in record. The lock's result: unless granted, nothing is read,
// changed or written; a failed write is not reported.
template <typename Change>
platform::LockResult updatePlayerRecord(int n, PlayerRecord& record, Change change) {
    const platform::LockResult locked = lockPlayerRecord(n);
    if (locked != platform::LockResult::granted) return locked;
    readPlayerRecord(n, record);
    change(record);
    writePlayerRecord(n, record);
    unlockPlayerRecord(n);
    return locked;
}
