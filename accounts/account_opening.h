// Appending a new account to the names file.
#pragma once

#include <cstdint>

#include "accounts/player_record.h"

enum class OpenAccountResult {
    opened,
    nameTaken,
    full,
    lockLost,
    abandoned,
    namesDamaged,  // playerCountDamaged(): nothing is written
    setupDamaged,  // setupDamaged(): nothing is written
    unwritten,     // a write failed: the transaction said which file; nothing stays written
};

// Opens an account for name with password, taking the new-account template of the setup
// record (whose Program Manager and Accounts Manager bits are then cleared for later
// accounts). The whole step is one transaction under the names header lock and re-reads
// playerCount under it, so two stations never take the same slot: the template, the record,
// then the count that takes it in.
//
// knownCount is the count the login read when it matched name against the records: a record
// from there on that name now matches (another station opened it meanwhile) gives nameTaken
// with that account's id and record, and nothing is opened. With 256 accounts, or when the
// lock was lost or the action abandoned, nothing is written; nor when the names file's count or
// the setup file is damaged, which the caller reports. On success id and record are the new
// account's, and playerCount counts it.
OpenAccountResult openAccount(const char* name, const char* password, int knownCount, int16_t& id,
                              PlayerRecord& record);
