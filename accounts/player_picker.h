// The one dialog in which a player is chosen from the sorted player lines. The list's width
// decides how much of each line shows: all five marks, the three a referee needs, or none.
#pragma once

#include <cstdint>

#include "accounts/player_lines.h"

using PickerMode = int16_t;
enum : int16_t { pkInvitation = -1, pkReferee = 0, pkAccount = 1 };

// The whole player line chosen last; its id is the number from character 32 on.
extern char pickedLine[kPlayerLineSize];
// List position of the item chosen last, in any mode; the next picker opens focused on it.
extern uint16_t lastPickedIndex;

// Runs the picker; cmOK or cmCancel. After cmOK pickedLine and lastPickedIndex hold the
// choice; in pkReferee mode only a line with the Referee mark is accepted.
uint16_t pickPlayer(PickerMode mode, const char* title);
