// The login's comparison rules for names and passwords.
#pragma once

#include "accounts/player_record.h"

// True when entered is, ignoring the case of a-z, a prefix of the stored name; an empty
// stored name never matches.
bool nameMatches(const char* entered, const PlayerRecord& record);

// True when the first passwordLength characters of typed equal the stored password, ignoring
// the case of a-z; a shorter entry fails, characters beyond are not compared, and a stored
// length of 0 accepts anything.
bool passwordMatches(const char* typed, const PlayerRecord& record);
