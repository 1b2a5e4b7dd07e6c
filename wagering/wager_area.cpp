/*
 * Works out how much could still be wagered on each side and turns the figures into the texts of
 * the display. Where every wager is covered the offers are simply the free funds; otherwise each
 * offer is what the opposite total covers at the odds, less what this side already holds. Both
 * paths end in the same clamp, so no negative offer is returned.
 */
#include "wagering/wager_area.h"

#include "platform/printf_text.h"
#include "wagering/money.h"

namespace {

std::string positionText(const char* side, float covered, float uncovered) {
    const double total = static_cast<double>(static_cast<Money>(covered) + uncovered);
    if (uncovered > 0) {
        return platform::printfText("You have bet $%.2f %s with $%.2f uncovered.", total, side,
                                    static_cast<double>(uncovered));
    }
    return platform::printfText("You have bet $%.2f %s.", total, side);
}

std::string offerText(const char* side, float offer) {
    // Written as a negation so that a NaN also yields no text.
    if (!(offer > 0)) return "";
    return platform::printfText("Coverage now exists for a bet of $%.2f %s.",
                                static_cast<double>(offer), side);
}

}  // namespace

WagerAreaTexts wagerAreaTexts(const BetRecord& bet, const WagerTally& tally, float freeFunds) {
    float viewerFor = tally.viewerFor;
    float viewerUncoveredFor = tally.viewerUncoveredFor;
    float viewerAgainst = tally.viewerAgainst;
    float viewerUncoveredAgainst = tally.viewerUncoveredAgainst;
    float forOffer = 0;
    float againstOffer = 0;
    if (coversEveryWager(bet)) {
        forOffer = freeFunds;
        // The uncovered part is added before it is zeroed, so positionText still states the whole
        // wager.
        viewerFor = static_cast<float>(static_cast<Money>(viewerFor) + viewerUncoveredFor);
        viewerUncoveredFor = 0;
        againstOffer = freeFunds;
        viewerAgainst =
            static_cast<float>(static_cast<Money>(viewerAgainst) + viewerUncoveredAgainst);
        viewerUncoveredAgainst = 0;
    } else {
        // Multiplication first, then the division, then the subtraction.
        if (bet.oddsAgainst != 0) {
            // With oddsFor 3, oddsAgainst 2, 100 against and 90 for, this gives 3 x 100 / 2 - 90 =
            // 60.
            forOffer = static_cast<float>(static_cast<Money>(bet.oddsFor) * bet.totalAgainst /
                                              bet.oddsAgainst -
                                          bet.totalFor);
        }
        if (freeFunds < forOffer) forOffer = freeFunds;
        if (bet.oddsFor != 0) {
            againstOffer = static_cast<float>(static_cast<Money>(bet.oddsAgainst) * bet.totalFor /
                                                  bet.oddsFor -
                                              bet.totalAgainst);
        }
    }
    // The same odds and totals give an against offer of 2 x 90 / 3 - 100 = -40, which becomes 0
    // here.
    if (forOffer < 0) forOffer = 0;
    if (againstOffer < 0) againstOffer = 0;

    WagerAreaTexts texts;
    texts.forOffer = forOffer;
    texts.againstOffer = againstOffer;
    texts.positionFor = positionText("for", viewerFor, viewerUncoveredFor);
    texts.forOfferText = offerText("for", forOffer);
    texts.againstOfferText = offerText("against", againstOffer);
    texts.positionAgainst = positionText("against", viewerAgainst, viewerUncoveredAgainst);
    return texts;
}
