/*
 * Turns an entered wager into a decision and, in a separate step, stores an accepted one. The
 * decide functions read the bet and return at the first check that settles the matter, leaving
 * shared state untouched. acceptWager does the writing, to betBuffer and the two amounts defined
 * here, so it has to follow a decision whose verdict is accepted.
 */
#include "wagering/wager_step.h"

#include "bets/bet_buffer.h"
#include "common/amounts.h"
#include "platform/printf_text.h"
#include "wagering/money.h"

float wagerFor = 0;
float wagerAgainst = 0;

namespace {

WagerDecision rejection(std::string message) {
    WagerDecision decision{};
    decision.verdict = WagerVerdict::rejected;
    decision.message = std::move(message);
    return decision;
}

WagerDecision noWager() {
    WagerDecision decision{};
    decision.verdict = WagerVerdict::noWager;
    return decision;
}

WagerDecision onlyFreeFunds(float freeFunds) {
    return rejection(
        platform::printfText("You have only $%8.2f to bet.", static_cast<double>(freeFunds)));
}

// The bet's totals with nothing added yet.
WagerDecision acceptance(const BetRecord& bet, float forAmount, float againstAmount) {
    // The totals start as the bet's own, so a caller overwrites just the side its wager raises.
    WagerDecision decision{};
    decision.verdict = WagerVerdict::accepted;
    decision.wagerFor = forAmount;
    decision.wagerAgainst = againstAmount;
    decision.totalFor = bet.totalFor;
    decision.totalAgainst = bet.totalAgainst;
    decision.againstCount = bet.againstCount;
    return decision;
}

}  // namespace

WagerDecision bettingPeriodEnded() {
    return rejection("The betting period for this bet has ended.");
}

WagerDecision decidePoolWager(const BetRecord& bet, const WagerTally& tally,
                              unsigned selectedOutcome, float freeFunds) {
    if (selectedOutcome == 0) return noWager();
    // The return above rules out 0, so the subtraction cannot wrap, and the limit is tested before
    // the array is read.
    const bool outcomeTaken =
        selectedOutcome <= kMaxPoolOutcomes && tally.outcomeBets[selectedOutcome - 1] != 0;
    if (!(bet.flags & boMultipleBettors) && outcomeTaken) {
        return rejection("Sorry, that slot is taken.");
    }
    // Both parts are added because a wager that found no opposing money left sits wholly in the
    // uncovered one.
    const Money viewerHolds = static_cast<Money>(tally.viewerFor) + tally.viewerUncoveredFor;
    if (!(bet.flags & boMultipleOutcomes) && viewerHolds != 0) {
        return rejection("Sorry, only one bet per player.");
    }
    // A pool's totalAgainst serves as the stake of one wager: with 5 there and totalFor at 15,
    // acceptance gives 20, and free funds of exactly 5 are enough.
    if (bet.totalAgainst > freeFunds) return onlyFreeFunds(freeFunds);

    WagerDecision decision = acceptance(bet, static_cast<float>(selectedOutcome), 0);
    decision.totalFor = addMoney(bet.totalFor, bet.totalAgainst);
    return decision;
}

WagerDecision decideWager(const BetRecord& bet, const char* forText, const char* againstText,
                          float freeFunds) {
    const float forAmount = parseMoney(forText);
    const float againstAmount = parseMoney(againstText);
    // A negative amount would be a wager on the other side with the money moving backwards.
    if (forAmount < 0 || againstAmount < 0) return rejection("Amounts cannot be negative.");
    // Each amount is compared alone, not their sum, since entering both is turned away below.
    if (forAmount > freeFunds || againstAmount > freeFunds) return onlyFreeFunds(freeFunds);
    if (forAmount == 0 && againstAmount == 0) return noWager();
    if (forAmount != 0 && againstAmount != 0) {
        return rejection("You can not bet both for and against.");
    }

    WagerDecision decision = acceptance(bet, forAmount, againstAmount);
    if (forAmount != 0) {
        decision.totalFor = addMoney(bet.totalFor, forAmount);
    } else {
        decision.againstCount = static_cast<int16_t>(bet.againstCount + 1);
        decision.totalAgainst = addMoney(bet.totalAgainst, againstAmount);
    }
    return decision;
}

// The verdict is not looked at here: a rejected or noWager decision holds zeros, which would wipe
// the bet's totals.
void acceptWager(const WagerDecision& decision) {
    betBuffer.totalFor = decision.totalFor;
    betBuffer.totalAgainst = decision.totalAgainst;
    betBuffer.againstCount = decision.againstCount;
    wagerFor = decision.wagerFor;
    wagerAgainst = decision.wagerAgainst;
}
