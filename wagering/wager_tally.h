// What a bet's wager slots add up to, seen by one player (the viewer): filled slot by slot in
// slot order by the bet browser, read by the bet display and the wager step.
#pragma once

#include <cstdint>

#include "bets/bet_record.h"

struct WagerTally {
    float viewerFor;               // covered part of the viewer's wagers for
    float viewerUncoveredFor;      // uncovered part of the viewer's wagers for
    float viewerAgainst;           // covered part of the viewer's wagers against
    float viewerUncoveredAgainst;  // uncovered part of the viewer's wagers against
    float remainingFor;            // money for not yet used to cover wagers against
    float remainingAgainst;        // money against not yet used to cover wagers for
    uint16_t outcomeBets[kMaxPoolOutcomes];  // pools: wagers on outcome k at k - 1
    uint16_t reservedSlots;                  // slots with amount exactly 0
};

// The station's tally of the bet being shown.
extern WagerTally wagerTally;
