// The logged-in player of this station.
#pragma once

#include <cstdint>

#include "accounts/player_record.h"

struct CurrentPlayerState {
    int16_t id;
    char name[26];        // as typed at login, then the stored name of the account found
    PlayerRecord record;  // the record as last read or written by this station
    uint16_t privileges;  // in force until the next login; 0xFFFF for account 0
    float freeFunds;
    float staked;
};

extern CurrentPlayerState CurrentPlayer;

// The logged-in player's record as just read or written: CurrentPlayer takes it with its money,
// and the information panel shows the new figures.
void takeCurrentPlayerRecord(const PlayerRecord& record);
// Formats the panel's three money texts from CurrentPlayer and repaints the panel.
void refreshMoneyTexts();
