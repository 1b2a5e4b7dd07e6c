/*
 * Decides from a few copied record fields whether a scan shows a bet: chain membership first, then
 * the command's own test, with privacy judged separately.
 */
#include "wagering/scan_rules.h"

BetScanFields scanFieldsOf(const BetRecord& bet) {
    return {bet.nextLink, bet.category, bet.author, bet.referee, bet.flags, bet.state};
}

bool inScannedChain(ScanFilter filter, const BetScanFields& bet) {
    // Equal truth values pass: a settled bet only under scSettled, an unsettled one under every
    // other code.
    return ((bet.state & kStateMask) == bsSettled) == (filter == scSettled);
}

bool passesScanFilter(ScanFilter filter, const BetScanFields& bet, int category, int16_t viewer) {
    if (!inScannedChain(filter, bet)) return false;
    const uint8_t state = bet.state & kStateMask;
    switch (filter) {
        case scOpen:
            return state == bsOpen;
        case scClosed:
            return state == bsClosed;
        case scSettled:
            return bet.category == category;
        case scYours:
            return bet.author == viewer;
        case scReferee:
            return viewer == 0 || bet.referee == viewer;
        default:
            return true;
    }
}

bool visibleWithoutSlot(ScanFilter filter, const BetScanFields& bet, int16_t viewer) {
    // False leaves the decision to the slot test, even for the bet's author or referee.
    if (filter == scCurrent) return false;
    if (!(bet.flags & boPrivate)) return true;
    return viewer == 0 || viewer == bet.author || viewer == bet.referee;
}
