/*
 * Books one wager on one bet without a screen, working through the shared betBuffer and
 * wagerTally. The record is locked and read into the buffer, its slots are tallied for
 * CurrentPlayer, and only then does placeWager ask decide for a verdict, which rests on that
 * buffer and tally.
 */
#include "bench/booking.h"

#include <string>

#include "accounts/current_player.h"
#include "bets/bet_buffer.h"
#include "bets/bet_store.h"
#include "bets/wager_slots.h"
#include "wagering/wager_booking.h"
#include "wagering/wager_step.h"
#include "wagering/wager_tally.h"

namespace bench {
namespace {

constexpr int kShownBetWaitMs = 1000;

// The slot pass of the bet in betBuffer: the viewer's tally.
bool passSlots() {
    // The tally is shared between calls, so the counts of the bet before must go first.
    resetTally(wagerTally, betBuffer);
    const float ratio = oddsRatio(betBuffer);
    const bool pool = betBuffer.kind == bkPool;
    return walkWagerSlots(betBuffer, [&](int, const WagerSlot& slot, int16_t) {
               tallySlot(wagerTally, slot, ratio, pool, CurrentPlayer.id);
               return true;
           }) == BetStatus::ok;
}

WagerDecision decide(int amount, float freeFunds) {
    if (betBuffer.kind == bkPool) {
        return decidePoolWager(betBuffer, wagerTally, static_cast<unsigned>(amount), freeFunds);
    }
    // The sign picks the side: 5 passes "5" and "", -5 passes "" and "5", and 0 leaves both empty.
    const std::string text = std::to_string(amount < 0 ? -amount : amount);
    return decideWager(betBuffer, amount > 0 ? text.c_str() : "", amount < 0 ? text.c_str() : "",
                       freeFunds);
}

}  // namespace

Booking bookWagerAsStation(int16_t bet, int amount, int16_t& next) {
    if (lockBetRecordFor(bet, kShownBetWaitMs) != platform::LockResult::granted) {
        // No lock is held here, so there is nothing to unlock; next is still set so that the
        // caller's walk can go on.
        next = readBet(bet).nextLink;
        return Booking::busy;
    }
    // Read after the lock is granted, so that the tally and the decision start from the record as
    // it stands under the lock.
    betBuffer = readBet(bet);
    Booking result = Booking::refused;
    if (passSlots()) {
        const PlacedWager placed =
            placeWager(bet, [amount](float freeFunds) { return decide(amount, freeFunds); });
        if (placed.decision.verdict == WagerVerdict::accepted && placed.status == BetStatus::ok) {
            result = Booking::booked;
        } else if (placed.status == BetStatus::full) {
            result = Booking::full;
        }
    }
    // A booking leaves the bet as stored, its links as the file holds them, in betBuffer.
    next = result == Booking::booked ? betBuffer.nextLink : readBet(bet).nextLink;
    unlockBetRecord(bet);
    return result;
}

}  // namespace bench
