// The wager area of the bet display for bets other than pools: how much more could be wagered
// on each side with money already waiting on the other (the coverage offers), and the viewer's
// position on each side.
#pragma once

#include <string>

#include "bets/bet_record.h"
#include "wagering/wager_tally.h"

struct WagerAreaTexts {
    float forOffer;                // a wager for that money against now covers; 0 when none
    float againstOffer;            // a wager against that money for now covers; 0 when none
    std::string positionFor;       // "You have bet $%.2f for." (and what is uncovered)
    std::string forOfferText;      // empty when forOffer is 0
    std::string againstOfferText;  // empty when againstOffer is 0; shown over forOfferText
    std::string positionAgainst;   // "You have bet $%.2f against." (and what is uncovered)
};

// The texts for bet, its tally and the viewer's free funds. The for offer is limited by the
// free funds, the against offer is not. Floating odds cover every wager, so there the whole of
// the viewer's wagers counts as covered and both offers are the free funds.
WagerAreaTexts wagerAreaTexts(const BetRecord& bet, const WagerTally& tally, float freeFunds);
