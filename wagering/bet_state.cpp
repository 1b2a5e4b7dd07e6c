/*
 * Tests the start before the end, so that a bet past both dates goes through open to closed in one
 * call.
 */
#include "wagering/bet_state.h"

bool raiseStateByDates(BetRecord& bet, const bets::DateStamp& now) {
    if (betState(bet) == bsSettled) return false;
    bool canWager = false;
    if (bet.startDate <= now) {
        canWager = true;
        if (betState(bet) < bsOpen) setBetState(bet, bsOpen);
    }
    if (now >= bet.endDate) {
        canWager = false;
        if (betState(bet) < bsClosed) setBetState(bet, bsClosed);
    }
    return canWager;
}
