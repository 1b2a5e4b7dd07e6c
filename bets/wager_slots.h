// A bet's wager slots: the first 8 in the bet record, the rest 56 to a continuation record
// along the chain that starts at the bet's firstContinuation (see slotPlace).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "bets/bet_store.h"

// Called per wager index in order with the slot and the record that holds it (0 for the bet's
// own slots, else the continuation record's number); returning false ends the walk.
using WagerSlotVisitor = std::function<bool(int index, const WagerSlot& slot, int16_t record)>;

// Visits wager indexes 0 ... slotCount - 1 of bet, reading each continuation record once and
// taking no lock. The walk never goes beyond the records slotCount needs. damaged when
// slotCount is negative, a link lies outside the file or names the bet itself, a continuation
// record's prevLink does not name the record before it, or a slot's player id is not a
// possible account; linkError ("Link Error") when
// the chain ends before slotCount does. The message is shown, the walk stops there, and the
// slots visited until then stand.
BetStatus walkWagerSlots(const BetRecord& bet, const WagerSlotVisitor& visit);
// The same walk with its damage not shown, for a reader that says it once it holds no lock
// (reportSlotDamage).
BetStatus walkWagerSlotsUnreported(const BetRecord& bet, const WagerSlotVisitor& visit);
// Says what a walk found: "Link Error" for linkError, else that the bet file is damaged (see
// reportDamage).
void reportSlotDamage(BetStatus status);

// Every slot of bet in slot order, the walk's damage not shown: false when it found some.
bool collectWagerSlots(const BetRecord& bet, std::vector<WagerSlot>& slots);

// Whether a slot of bet holds a wager (a non-zero amount), not just an invitation. Not ok when
// the walk found the bet's slots damaged (and said so).
BetStatus findRealWagers(const BetRecord& bet, bool& placed);

// Stores the slot (player, amount) in bet record `bet`, whose current content is in betBuffer:
// in the first reserved slot (amount 0) of the logged-in player (CurrentPlayer.id, whatever
// player is) when there is one, else in a new slot at index slotCount. The caller holds bet's
// lock (the wager's shown bet, or the author's new bet while inviting), and keeps that hold.
// The continuation records and the reserved slot are those the last whole walk of the bet (its
// showing's slot pass) found, when the bet's slot count and first continuation record are as
// it walked them and the records the booking reads agree; else the chain is walked again. So
// a booking reads the bet, the continuation record that takes the slot (and the one before a
// new record), never the whole chain.
//
// In a transaction (joining the caller's), whose write lock stands for record 0's lock and the
// previous continuation record's (platform/journal.h), in the order the transaction writes them:
//   1. a new slot at index 8 or above: the bet with slotCount + 1;
//   2. a new slot that opens a continuation record: the allocation's header, the new record
//      with prevLink (the bet or the previous continuation record) and nextLink 0, then the
//      previous record linking to it (the bet's firstContinuation or the
//      previous record's nextLink);
//   3. the record that holds the slot: the bet (below index 8, with slotCount) or its
//      continuation record.
// Every bet write keeps the links the file holds. On ok betBuffer holds the bet as stored
// (slotCount, firstContinuation, links); otherwise nothing stays written and betBuffer is as
// it was.
BetStatus addWagerSlot(int16_t bet, float amount, int16_t player);
