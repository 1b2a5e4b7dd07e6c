// wg_names.dat: a 2-byte player count (not scrambled) followed by 50-byte scrambled player
// records; a player's id is the number of his record. The file stays open for the whole run.
#pragma once

#include <cstdint>

#include "accounts/player_record.h"
#include "platform/journal.h"
#include "platform/shared_file.h"

// The most accounts the player table holds.
constexpr int kMaxPlayers = 256;

// The count as last read or written by this station.
extern int16_t playerCount;

constexpr uint32_t playerRecordOffset(int n) {
    return 2u + static_cast<uint32_t>(kPlayerRecordSize) * static_cast<uint32_t>(n);
}

// Opens namesPath, creating it with playerCount 0 when missing; true when the file is open.
// Its writes are journalled ("Unable to write names file.").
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
// Writes count under the header lock (bytes 0-1), in the caller's transaction. False when the
// lock's wait was given up or the lock lost, or the count was not written; but for an abandoned
// wait the transaction has failed saying why.
bool writePlayerCount(int16_t count);

// Reads and unscrambles record n. A record that cannot be read whole is returned all zero
// (an empty name, which no login matches) and the result is false.
bool readPlayerRecord(int n, PlayerRecord& record);
// Scrambles a copy of record and writes it as record n, in the caller's transaction; false when
// not written whole.
bool writePlayerRecord(int n, const PlayerRecord& record);

// The lock of record n's 50 bytes: granted, lost or abandoned (nothing may be written then).
platform::LockResult lockPlayerRecord(int n);
void unlockPlayerRecord(int n);

// How a change of a record ended: stored, or nothing of it stays written.
enum class RecordChange { stored, abandoned, lockLost, unwritten };
RecordChange recordChangeOf(platform::LockResult failed);
// Says what an abandoned wait or a lost lock left undone (platform::showLockFailure); a failed
// write has been said by its transaction.
void reportRecordChange(RecordChange change);

// In a transaction (joining the caller's): locks record n, reads it, lets change edit it, writes
// it back and unlocks; what the file holds meanwhile (money booked by another station)
// survives except for what change sets. The record as written is left in record.
template <typename Change>
RecordChange updatePlayerRecord(int n, PlayerRecord& record, Change change) {
    platform::Transaction transaction;
    platform::LockResult locked = transaction.begin();
    if (locked == platform::LockResult::granted) locked = lockPlayerRecord(n);
    if (locked != platform::LockResult::granted) return recordChangeOf(locked);
    readPlayerRecord(n, record);
    change(record);
    const bool written = writePlayerRecord(n, record);
    unlockPlayerRecord(n);
    return written && transaction.commit() ? RecordChange::stored : RecordChange::unwritten;
}
