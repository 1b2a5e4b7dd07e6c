// Which bets a scan shows: the filter of each Bets command on the stored record, and who may see
// a bet. A bet that passes its filter is shown when it is visible without a slot, or when the
// viewer holds a slot in it (a reserved one is enough).
#pragma once

#include <cstdint>

#include "bets/bet_record.h"
#include "wagering/scan_filter.h"

// The fields of a bet that the filters and the visibility test read.
struct BetScanFields {
    int16_t nextLink;
    int16_t category;
    int16_t author;
    int16_t referee;
    uint8_t flags;
    uint8_t state;  // as stored: bs* in the low 4 bits
};
BetScanFields scanFieldsOf(const BetRecord& bet);

// Whether a bet still belongs to the chain the scan walks: settled bets to the settled chain,
// the others to the category chains. A bet settled, or its record reused, while the scan waited
// for it has left that chain.
bool inScannedChain(ScanFilter filter, const BetScanFields& bet);

// The filter's test of a bet reached in the chain of `category` (scSettled walks the settled
// chain and keeps that category's bets). scAll, scCurrent and codes outside 2..7 pass every bet
// still in the chain walked.
bool passesScanFilter(ScanFilter filter, const BetScanFields& bet, int category, int16_t viewer);

// A private bet is seen by player 0, its author and its referee; scCurrent shows only the bets
// in which the viewer holds a slot.
bool visibleWithoutSlot(ScanFilter filter, const BetScanFields& bet, int16_t viewer);
