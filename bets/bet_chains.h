// The chains of wg_bets.dat: handing out records, appending a new bet to its category chain,
// moving a settled bet to the settled chain, and writing back a bet read earlier.
//
// The header (record 0) names, per category, the oldest and newest unsettled bet; the bets of
// a category form a doubly linked chain along prevLink and nextLink. Settled bets form a chain
// along nextLink from settledHead to settledTail; its oldest records are recycled for new bets.
// Every change of the header or of a bet's links happens under record 0's lock, and every
// write of a bet record happens under it too, keeping the links the file holds at that moment:
// a bet's links are therefore never written from a stale copy. A station that walks a chain
// without that lock (the browser) bounds its walk and range-checks each link it follows.
//
// Every write happens inside a transaction (platform/journal.h): an operation that takes record
// 0 itself begins one first (joining its caller's), one that runs under the caller's record-0
// lock writes in the caller's. So a failure, an abandoned wait or a station that dies anywhere
// leaves nothing half done. Damage is found before the first write where it can be.
#pragma once

#include <cstdint>

#include "bets/bet_store.h"

// Hands out a record for a new bet or continuation record, in the caller's transaction under
// its record-0 lock, and locks it for the caller, who unlocks it. The oldest settled bet is
// recycled when its lock can be had at once: it leaves the settled chain (settledTail stays,
// stale once the chain is empty; its continuation records stay unreachable). A settled bet on
// another station's screen is not waited for: the record then comes from the end of the file,
// lastRecord + 1, as it does while the settled chain is empty; that record too is tried once
// (inUse, "Bet #n is in use at another station.", when a station with a stale header shows
// it). Writes the header only. Not ok
// after saying why nothing was handed out: full ("The bet file is full.") when lastRecord is
// 32767 and nothing can be recycled (inUse when the settled head is shown elsewhere); damaged
// when the settled head is out of range, not settled, or links out of range.
BetStatus allocateBetRecord(int16_t& record);
// Whether an allocation can hand out a record (a settled bet to recycle, or room at the end):
// an operation looks before its first write.
bool recordLeft(const BetFileHeader& header);

// Appends bet (its category, terms and slots set by the caller) as the newest bet of its
// category, in a transaction. In the order other stations see the writes:
//   1. record 0 locked; the header and the old tail t read;
//   2. the allocation of record n, which stays locked, writes the header;
//   3. bet n written whole, prevLink t, nextLink 0, number n;
//   4. t's nextLink set to n (no lock of t: its links are record 0's);
//   5. the header's categoryTail (and categoryHead when t is 0) set to n, unsettledCount + 1;
//   6. record 0 unlocked; the panel shows the new count.
// So a chain never reaches a record that is not yet written, and a walker that locks what it
// shows cannot take the new bet before its author lets go. On ok, bet holds what was written
// and its record (bet.number) stays locked: the caller unlocks it when its invitations are
// done. Otherwise nothing stays written and no lock is kept.
BetStatus appendNewBet(BetRecord& bet);

// Moves bet a, unsettled, to the tail of the settled chain, in the caller's transaction; the
// caller holds record 0 (and a's lock). Every link involved is checked before the first write
// (damaged: nothing written); the checks cover the neighbours' links back to a. A bet settled
// already is damaged here: the caller refuses it first. Then, in this order: a written with result,
// the winning outcome in oddsAgainst for a pool, nextLink 0, state settled (high bits kept);
// its predecessor's nextLink (or categoryHead); its successor's prevLink (or categoryTail);
// the header with unsettledCount - 1 and settledTail a (settledHead a when the chain was empty,
// leaving the stale tail's record alone), then the old settled tail's nextLink. Takes no lock;
// the panel is the caller's, which shows the count once the transaction has ended.
BetStatus settleBetChain(int16_t a, int16_t result, int16_t winningOutcome);

// Writes bet as record n keeping the prevLink and nextLink the file holds now, and leaves them
// in bet. The caller holds record 0, in its transaction. False when not written.
bool writeBetKeepingLinks(int n, BetRecord& bet);

// The same in a transaction, whose write lock stands for record 0's lock (platform/journal.h):
// for a bet read earlier (shown, wagered on, edited) whose record n the caller holds.
BetStatus writeBackBet(int n, BetRecord& bet);
