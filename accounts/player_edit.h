// The fields of Edit Player Info as texts, and how a confirmed edit meets the record as the
// file holds it by then.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/names_file.h"
#include "accounts/player_record.h"

struct PlayerEditFields {
    std::string name;      // at most 24 characters
    std::string password;  // at most 12 characters
    uint16_t privileges;
    std::string freeFunds;  // "%8.2f"
    std::string staked;     // "%8.2f"
};

// The fields as the dialog shows them for record.
PlayerEditFields editFieldsOf(const PlayerRecord& record);

// Applies to current (the record re-read under its lock) only what the editor changed from
// shown to edited: the name, the password, each privilege bit, each money field (read to the
// cent by parseMoney; text that is not a number gives 0). Money booked
// by another station while the dialog was open is therefore kept unless the field was edited.
PlayerRecord applyPlayerEdits(PlayerRecord current, const PlayerEditFields& shown,
                              const PlayerEditFields& edited);

// Stores a confirmed edit of record id in a transaction: applyPlayerEdits on the record re-read
// under its lock. written receives the record as written and, when given, previous the record
// as it was; once stored, the logged-in player's figures follow his own record.
RecordChange storePlayerEdits(int id, const PlayerEditFields& shown, const PlayerEditFields& edited,
                              PlayerRecord& written, PlayerRecord* previous = nullptr);
