// The wager step: what pressing Next with a wager entered in the bet display does. The checks
// run in a fixed order and the first that fails rejects the entry with its message; an entry
// that passes raises the bet's totals and is booked afterwards by bookWager.
#pragma once

#include <cstdint>
#include <string>

#include "bets/bet_record.h"
#include "wagering/wager_tally.h"

enum class WagerVerdict {
    rejected,  // message says why; the dialog stays open with what was typed
    noWager,   // nothing to wager: the display moves on
    accepted,  // the totals below replace the bet's
};

struct WagerDecision {
    WagerVerdict verdict;
    std::string message;  // rejected: the message box's text
    float wagerFor;       // accepted: the amount for, or a pool's outcome number
    float wagerAgainst;   // accepted: the amount against; 0 for a pool
    float totalFor;       // accepted: the bet's totals with the wager
    float totalAgainst;
    int16_t againstCount;
};

// A pool: the outcome chosen in the slot list (0 is " NO BET"), the bet's tally (wagers per
// outcome, the viewer's wagers) and the viewer's free funds. Checks, in order: another wager on
// the outcome where only one bettor may hold it, another wager of the viewer where only one
// outcome per bettor is allowed, the stake above the free funds.
WagerDecision decidePoolWager(const BetRecord& bet, const WagerTally& tally,
                              unsigned selectedOutcome, float freeFunds);

// Other kinds: the texts of the two amount fields, read as decimal numbers to the nearest cent
// (text that is not a number reads 0). Checks, in order: a negative amount, an amount above the free funds (an
// amount equal to them is accepted), both amounts 0 (no wager), both amounts given.
WagerDecision decideWager(const BetRecord& bet, const char* forText, const char* againstText,
                          float freeFunds);

// The rejection of a wager on a bet whose betting period ended while it was shown: "The betting
// period for this bet has ended.".
WagerDecision bettingPeriodEnded();

// The accepted wager, kept for bookWager: a pool's outcome number or the amount for, and the
// amount against.
extern float wagerFor;
extern float wagerAgainst;

// Takes an accepted decision into the station's state: the totals into betBuffer, the amounts
// into wagerFor and wagerAgainst.
void acceptWager(const WagerDecision& decision);
