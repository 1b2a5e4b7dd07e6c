// Booking an accepted wager: the bet's raised totals, the wager slot, and the stake moved from
// the player's free funds to his staked amount.
#pragma once

#include <cstdint>

#include "bets/bet_store.h"

// Books the wager the wager step accepted (wagerFor, wagerAgainst) on bet record `bet`, whose
// raised totals are in betBuffer; the caller holds bet's lock and keeps it. The logged-in
// player's stake is the pool's stake for a pool, else the amount wagered.
//
// In the order other stations see the writes:
//   1. the slot (addWagerSlot: the logged-in player's reserved slot or a new one, with a new
//      continuation record when needed; the bet with its totals is written with it or before
//      it) - the point of no return;
//   2. the bet with its totals, keeping the links the file holds (for a reserved slot beyond
//      the bet record, whose storing leaves the bet itself alone);
//   3. the player's record, re-read under its lock: free funds - stake, staked + stake.
// So a slot never counts toward totals that leave it out, and money never moves for a slot that
// is not stored. On ok betBuffer holds the bet as stored, CurrentPlayer and the panel the new
// figures. Otherwise the failure has been shown: before step 1 nothing is written; a lock lost
// at step 3 leaves the wager stored without its stake moved.
BetStatus bookWager(int16_t bet);
