// Placing a wager: the wager step's checks and the booking of what they accept, in one
// transaction, so that the checks see the records as the booking finds them.
#pragma once

#include <cstdint>
#include <functional>

#include "bets/bet_store.h"
#include "wagering/wager_step.h"

// The wager step on the entry, with the viewer's free funds as the file holds them.
using WagerDecider = std::function<WagerDecision(float freeFunds)>;

struct PlacedWager {
    WagerDecision decision;  // rejected (its message not yet shown), noWager, or accepted
    BetStatus status;        // ok, or why an accepted wager was not booked (said already)
};

// Next with a wager entered in the bet display of record `bet`, whose record the caller holds
// locked and has in betBuffer (with the tally of its slot pass). An entry that the wager step
// finds no wager with the free funds shown (both amounts 0, a pool's " NO BET") moves on at
// once. Otherwise, in a transaction:
//   1. the viewer's record is re-read (CurrentPlayer takes it);
//   2. the bet's state is raised by the clock: once its betting period has ended the entry is
//      rejected (bettingPeriodEnded);
//   3. decide runs the wager step with the stored free funds; unless it accepts, nothing is
//      written;
//   4. the accepted wager is booked (bookWager) and the transaction commits.
// A second station of the same player books before or after this one, never in between, so
// the two never stake more than he has. Afterwards CurrentPlayer and the panel hold the stored
// figures. Unless booked, betBuffer is as it was.
PlacedWager placeWager(int16_t bet, const WagerDecider& decide);

// Books the wager the wager step accepted (wagerFor, wagerAgainst) on bet record `bet`, whose
// raised totals are in betBuffer; the caller holds bet's lock and keeps it. The logged-in
// player's stake is the pool's stake for a pool, else the amount wagered. In a transaction
// (joining the caller's), in the order other stations see the writes:
//   1. the slot (addWagerSlot: the logged-in player's reserved slot or a new one, with a new
//      continuation record when needed; the bet with its totals is written with it or before
//      it);
//   2. the bet with its totals, keeping the links the file holds (for a reserved slot beyond
//      the bet record, whose storing leaves the bet itself alone);
//   3. the player's record, re-read: free funds - stake, staked + stake.
// So a slot never counts toward totals that leave it out. On ok betBuffer holds the bet as
// stored. Otherwise the failure has been said and nothing stays written.
BetStatus bookWager(int16_t bet);
