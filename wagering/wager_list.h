// The lines of the Wagers window: one per wager slot, in slot order, with the slot's number,
// the player's name and the amount in the For or the Against column, or a pool's outcome.
#pragma once

#include <string>

#include "bets/bet_record.h"

// The line of slot number index (from 0). playerLine is the slot player's entry in playerLines,
// of which the first 24 characters are shown; nullptr (an account whose name was emptied) shows
// "(account closed)". A reserved slot shows 0.00 for, or a pool's choice 0.
std::string formatWagerLine(const WagerSlot& slot, bool pool, int index, const char* playerLine);

// Adds the slot's line to wagerList, after the lines of the slots before it; nothing when ratio
// (the bet's oddsRatio) is not above 0, as for a pool settled on " NO BET".
void listWagerSlot(const WagerSlot& slot, float ratio, bool pool, int index);
