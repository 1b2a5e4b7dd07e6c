// Settling a bet: the referee's choice moves the bet to the settled chain and books every wager
// slot to its player's record, with a won, lost or canceled notice for the player.
#pragma once

#include <cstdint>

#include "bets/bet_store.h"
#include "wagering/settlement_rules.h"

// Settles bet record a with choice (0 Skip: nothing happens; brTrue, brFalse, brCanceled);
// pool names a pool's winning outcome and the wagers on it. The caller holds a's lock.
//
// One transaction:
//   1. the bet is read again: a bet settled already is refused ("Bet #%d has already been
//      settled."); its whole continuation chain is read and checked, and a chain that cannot be
//      read shows "The bet file is damaged.";
//   2. under record 0's lock, the chain step: the bet written settled (result, a pool's winning
//      outcome), unlinked from its category chain and appended to the settled chain;
//   3. each slot in slot order: the player's record re-read under its lock and written with
//      its money; the won or lost notice appended before that lock ends, a canceled notice
//      after it, and only for money that moved.
// A failure anywhere (a full disk for a notice, an abandoned wait, a lost lock) rolls it all
// back: the bet stays unsettled with every stake in place, and the failure is said. Afterwards
// the logged-in player's figures are those the file holds.
BetStatus settleBet(int16_t a, int choice, const PoolOutcome& pool);
