/*
 * Works out how much of each wager is matched by money on the other side. resetTally loads the
 * bet's totals as money still to be used, then tallySlot draws on them one slot at a time, so
 * calls must follow slot order or the wrong wagers count as covered.
 */
#include "wagering/wager_tally.h"

#include "wagering/money.h"

WagerTally wagerTally{};

float oddsRatio(const BetRecord& bet) {
    if (bet.oddsAgainst == 0) return 0.0f;
    return static_cast<float>(static_cast<Money>(bet.oddsFor) / bet.oddsAgainst);
}

void resetTally(WagerTally& tally, const BetRecord& bet) {
    tally.viewerFor = 0;
    tally.viewerUncoveredFor = 0;
    tally.viewerAgainst = 0;
    tally.viewerUncoveredAgainst = 0;
    tally.reservedSlots = 0;
    tally.remainingFor = bet.totalFor;
    tally.remainingAgainst = bet.totalAgainst;
    // For other kinds the counters keep whatever they held before.
    if (bet.kind == bkPool) {
        for (uint16_t& count : tally.outcomeBets) count = 0;
    }
}

namespace {

void addTo(float& field, Money amount) {
    field = static_cast<float>(field + amount);
}

}  // namespace

void tallySlot(WagerTally& tally, const WagerSlot& slot, float ratio, bool pool, int16_t viewer) {
    // The negated test skips NaN as well as 0, so the divisions by ratio below have a positive
    // divisor.
    if (!(ratio > 0)) return;
    const float amount = slot.amount;
    const bool viewers = slot.player == viewer;
    if (amount < 0) {
        const float stake = -amount;
        const Money need = static_cast<Money>(stake) * ratio;
        if (tally.remainingFor > need) {
            if (viewers) addTo(tally.viewerAgainst, stake);
            // Other players' slots use up money too, which leaves less to cover the viewer's later
            // ones.
            tally.remainingFor = static_cast<float>(tally.remainingFor - need);
        } else {
            // At ratio 1.5 a stake of 10 needs 15; with 6 remaining, 4 is covered and 6 is not.
            const Money covered = static_cast<Money>(tally.remainingFor) / ratio;
            if (viewers) {
                addTo(tally.viewerAgainst, covered);
                addTo(tally.viewerUncoveredAgainst, stake - covered);
            }
            tally.remainingFor = 0;
        }
    } else {
        if (amount == 0) ++tally.reservedSlots;
        const Money need = static_cast<Money>(amount) / ratio;
        if (tally.remainingAgainst > need) {
            if (viewers) addTo(tally.viewerFor, amount);
            tally.remainingAgainst = static_cast<float>(tally.remainingAgainst - need);
        } else {
            const Money covered = static_cast<Money>(tally.remainingAgainst) * ratio;
            if (viewers) {
                addTo(tally.viewerFor, covered);
                addTo(tally.viewerUncoveredFor, amount - covered);
            }
            tally.remainingAgainst = 0;
        }
    }
    // The outcome is the amount cut to an integer; one beyond the counters (a damaged bet) is
    // not counted.
    if (pool && amount >= 1 && amount <= ratio && amount < kMaxPoolOutcomes + 1) {
        // An amount of 3.7 counts for outcome 3, at index 2.
        ++tally.outcomeBets[static_cast<int>(amount) - 1];
    }
}
