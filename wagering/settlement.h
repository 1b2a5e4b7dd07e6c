// Settling a bet: the referee's choice moves the bet to the settled chain and books every wager
// slot to its player's record, with a won, lost or canceled notice for the player.
#pragma once

#include <cstdint>

#include "bets/bet_store.h"
#include "wagering/settlement_rules.h"

// Settles bet record a with choice (0 Skip: nothing happens; brTrue, brFalse, brCanceled);
// pool names a pool's winning outcome and the wagers on it. The caller holds a's lock.
//
// Order, chosen so that no kill can pay a slot twice:
//   1. the bet and its whole continuation chain are read and checked; a chain that cannot be
//      read shows "The bet file is damaged." and nothing is written;
//   2. under record 0's lock, the chain step: the bet written settled (result, a pool's
//      winning outcome), unlinked from its category chain and appended to the settled chain -
//      the point of no return; a settled bet is never settled again;
//   3. each slot in slot order: the player's record re-read under its lock and written with
//      its money; the won or lost notice appended before that lock ends, a canceled notice
//      after it.
// A kill before step 2 leaves everything as it was; inside step 2 the chain step's own order
// applies and no money has moved; inside step 3 the slots before the kill are booked with their
// notices and the rest keep their stakes in staked with no notice (a slot killed between its
// write and its notice is booked without the notice). Every failure has been shown when this
// returns.
BetStatus settleBet(int16_t a, int choice, const PoolOutcome& pool);
