// What a bet's wager slots add up to, seen by one player (the viewer): filled slot by slot in
// slot order by the bet browser, read by the bet display and the wager step.
//
// Coverage: a wager against of s dollars is matched by s x oddsRatio dollars for, a wager for of
// f dollars by f / oddsRatio dollars against; the wagers placed first are covered first.
#pragma once

#include <cstdint>

#include "bets/bet_record.h"

struct WagerTally {
    float viewerFor;                         // covered part of the viewer's wagers for
    float viewerUncoveredFor;                // uncovered part of the viewer's wagers for
    float viewerAgainst;                     // covered part of the viewer's wagers against
    float viewerUncoveredAgainst;            // uncovered part of the viewer's wagers against
    float remainingFor;                      // money for not yet used to cover wagers against
    float remainingAgainst;                  // money against not yet used to cover wagers for
    uint16_t outcomeBets[kMaxPoolOutcomes];  // pools: wagers on outcome k at k - 1
    uint16_t reservedSlots;                  // slots with amount exactly 0
};

// The station's tally of the bet being shown.
extern WagerTally wagerTally;

// oddsFor / oddsAgainst as a float, 0 when oddsAgainst is 0: 1 for even and floating odds, a / b
// for fixed odds a to b, the number of outcomes for an unsettled pool, 0 for a pool settled on
// " NO BET".
float oddsRatio(const BetRecord& bet);

// Floating odds match every wager with whatever the other side holds: no part of a wager on
// them is uncovered.
inline bool coversEveryWager(const BetRecord& bet) {
    return bet.kind == bkFloating;
}

// Makes tally ready for a pass over bet's slots: no viewer wagers, no reserved slots, the
// remaining money equal to the bet's totals, and for a pool no wagers on any outcome.
void resetTally(WagerTally& tally, const BetRecord& bet);

// Adds one slot, taken in slot order, to tally. viewer is the logged-in player's id; ratio is
// the bet's oddsRatio (a slot is not tallied when it is not above 0); pool tells whether the bet
// is a pool, whose wagers for are also counted per outcome. A wager whose need equals the money
// remaining counts as covered only in part (the same figures; the money remaining becomes 0).
void tallySlot(WagerTally& tally, const WagerSlot& slot, float ratio, bool pool, int16_t viewer);
