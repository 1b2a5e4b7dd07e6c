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
// Each operation below names its point of no return: before it, a lock wait that the user
// abandons (or a lost lock) releases every lock the operation took and nothing is written;
// after it the operation runs to its end. Damage found before that point is reported and
// nothing is written.
#pragma once

#include <cstdint>

#include "bets/bet_store.h"

// The record the next allocation hands out, without changing anything: settledHead while the
// settled chain is not empty, else lastRecord + 1. Reads the settled head's record. full ("The
// bet file is full.") when lastRecord is 32767 and nothing can be recycled; damaged when the
// settled head is out of range, not settled, or links out of range.
BetStatus peekAllocation(const BetFileHeader& header, int16_t& record);

// Hands out a record for a new bet or continuation record; the caller holds record 0. Reads
// and writes the header only: the oldest settled bet leaves the settled chain (settledTail
// stays, stale once the chain is empty; its continuation records stay unreachable), or
// lastRecord grows by one. Returns the record, or 0 after showing why nothing was handed out
// (see peekAllocation); nothing is written then.
int16_t allocateBetRecord();

// Appends bet (its category, terms and slots set by the caller) as the newest bet of its
// category. In the order other stations see the writes:
//   1. record 0 locked; the header and the old tail t read; record n that the allocation will
//      hand out locked (a station showing that settled bet delays us here);
//   2. the allocation writes the header (the point of no return);
//   3. bet n written whole, prevLink t, nextLink 0, number n;
//   4. t's nextLink set to n (no lock of t: its links are record 0's);
//   5. the header's categoryTail (and categoryHead when t is 0) set to n, unsettledCount + 1;
//   6. record 0 unlocked; the panel shows the new count.
// So a chain never reaches a record that is not yet written, and a walker that locks what it
// shows cannot take the new bet before its author lets go. On ok, bet holds what was written
// and its record (bet.number) stays locked: the caller unlocks it when its invitations are
// done. Otherwise nothing is written and no lock is kept.
BetStatus appendNewBet(BetRecord& bet);

// Moves bet a, unsettled, to the tail of the settled chain; the caller holds record 0 (and
// a's lock). Every link involved is checked before the first write (damaged: nothing written);
// the checks cover the neighbours' links back to a. Then, in this order: a written with result,
// the winning outcome in oddsAgainst for a pool, nextLink 0, state settled (high bits kept);
// its predecessor's nextLink (or categoryHead); its successor's prevLink (or categoryTail);
// the header with unsettledCount - 1 and settledTail a (settledHead a when the chain was empty,
// leaving the stale tail's record alone), then the old settled tail's nextLink. The panel shows
// the new count. Takes no lock, so it has no point of no return of its own.
BetStatus settleBetChain(int16_t a, int16_t result, int16_t winningOutcome);

// Writes bet as record n keeping the prevLink and nextLink the file holds now, and leaves them
// in bet. The caller holds record 0.
void writeBetKeepingLinks(int n, BetRecord& bet);

// The same under record 0's lock, taken here: for a bet read earlier (shown, wagered on,
// edited) whose record n the caller holds. The write is the point of no return.
BetStatus writeBackBet(int n, BetRecord& bet);
