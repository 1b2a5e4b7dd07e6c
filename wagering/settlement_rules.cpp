#include "wagering/settlement_rules.h"

#include <cmath>

#include "notices/notice_record.h"
#include "wagering/money.h"

namespace {

// a / b, or 0 when b is 0.
Money ratio(int16_t a, int16_t b) {
    return b == 0 ? 0 : static_cast<Money>(a) / b;
}

// The amount, at most what is left in pot, taken out of the pot.
float drawOn(float& pot, float amount) {
    if (amount > pot) amount = pot;
    pot = static_cast<float>(static_cast<Money>(pot) - amount);
    return amount;
}

SlotBooking won(float stake, float win) {
    return {stake, static_cast<Money>(stake) + win, win != 0 ? notices::nkWon : '\0', win};
}

SlotBooking lost(float stake, float loss) {
    return {stake, static_cast<Money>(stake) - loss, notices::nkLost, loss};
}

// A wager on the winning side of even or fixed odds: what it would win at the odds (win for
// stake), capped by the losing side's pot.
SlotBooking oddsWinner(float stake, Money odds, float& losersPot) {
    return won(stake, drawOn(losersPot, static_cast<float>(stake * odds)));
}

// A wager on the losing side: the part of the opposite pot that covers it (stake x coverOdds),
// charged back at the odds; with no odds to charge at, the covered amount itself.
SlotBooking oddsLoser(float stake, Money coverOdds, int16_t chargeA, int16_t chargeB,
                      float& winnersPot) {
    const float covered = drawOn(winnersPot, static_cast<float>(stake * coverOdds));
    const float loss = chargeB == 0
                           ? covered
                           : static_cast<float>(covered * (static_cast<Money>(chargeA) / chargeB));
    return lost(stake, loss);
}

bool onWinningOutcome(const PoolOutcome& pool, float amount) {
    return amount > 0 && pool.winners != 0 &&
           std::trunc(amount) == static_cast<float>(pool.selected);
}

Money poolShare(const BetRecord& bet, const PoolOutcome& pool) {
    return static_cast<Money>(bet.totalFor) / pool.winners;
}

}  // namespace

SettlementPots startingPots(const BetRecord& bet) {
    return {bet.totalFor, bet.totalAgainst};
}

SlotBooking settleTrue(const BetRecord& bet, const PoolOutcome& pool, SettlementPots& pots,
                       float amount) {
    if (amount == 0) return {};
    if (bet.kind == bkPool) {
        const float stake = bet.totalAgainst;
        if (!onWinningOutcome(pool, amount)) return {stake, 0, '\0', 0};
        return won(stake, static_cast<float>(poolShare(bet, pool) - stake));
    }
    if (amount > 0) {
        if (bet.kind == bkFloating) {
            const Money odds =
                bet.totalFor == 0 ? 0 : static_cast<Money>(bet.totalAgainst) / bet.totalFor;
            return won(amount, static_cast<float>(amount * odds));
        }
        return oddsWinner(amount, ratio(bet.oddsAgainst, bet.oddsFor), pots.againstPot);
    }
    const float stake = -amount;
    if (bet.kind == bkFloating) return lost(stake, stake);
    return oddsLoser(stake, ratio(bet.oddsFor, bet.oddsAgainst), bet.oddsAgainst, bet.oddsFor,
                     pots.forPot);
}

SlotBooking settleFalse(const BetRecord& bet, const PoolOutcome& pool, SettlementPots& pots,
                        float amount) {
    if (amount == 0) return {};
    if (bet.kind == bkPool) {
        // The winning outcome's bettors are paid their share as by True, with a "lost" notice.
        const float stake = bet.totalAgainst;
        if (!onWinningOutcome(pool, amount)) return {stake, 0, notices::nkLost, 0};
        const Money share = poolShare(bet, pool);
        return {stake, share, notices::nkLost, static_cast<float>(stake - share)};
    }
    if (amount < 0) {
        const float stake = -amount;
        if (bet.kind == bkFloating) {
            const Money odds =
                bet.totalAgainst == 0 ? 0 : static_cast<Money>(bet.totalFor) / bet.totalAgainst;
            return won(stake, static_cast<float>(stake * odds));
        }
        return oddsWinner(stake, ratio(bet.oddsFor, bet.oddsAgainst), pots.forPot);
    }
    if (bet.kind == bkFloating) return lost(amount, amount);
    return oddsLoser(amount, ratio(bet.oddsAgainst, bet.oddsFor), bet.oddsFor, bet.oddsAgainst,
                     pots.againstPot);
}

SlotBooking settleCancel(const BetRecord& bet, float amount) {
    float stake = amount < 0 ? -amount : amount;
    if (bet.kind == bkPool) stake = amount == 0 ? 0 : bet.totalAgainst;
    return {stake, stake, notices::nkCanceled, stake};
}

SlotBooking settleSlot(int choice, const BetRecord& bet, const PoolOutcome& pool,
                       SettlementPots& pots, float amount) {
    if (choice == brTrue) return settleTrue(bet, pool, pots, amount);
    if (choice == brFalse) return settleFalse(bet, pool, pots, amount);
    return settleCancel(bet, amount);
}

int bookedChoice(int choice, const BetRecord& bet, const PoolOutcome& pool,
                 const std::vector<WagerSlot>& slots) {
    if (choice != brTrue && choice != brFalse) return choice;
    // Even and fixed odds charge a loser only what the winners' pot covers.
    if (bet.kind != bkPool && bet.kind != bkFloating) return choice;
    const auto wins = [&](float amount) {
        if (bet.kind == bkPool) return onWinningOutcome(pool, amount);
        return choice == brTrue ? amount > 0 : amount < 0;
    };
    bool staked = false;
    for (const WagerSlot& slot : slots) {
        if (slot.amount == 0) continue;
        if (wins(slot.amount)) return choice;
        staked = true;
    }
    return staked ? brCanceled : choice;
}

std::vector<SlotBooking> settlementBookings(int choice, const BetRecord& bet,
                                            const PoolOutcome& pool,
                                            const std::vector<WagerSlot>& slots) {
    const int bookAs = bookedChoice(choice, bet, pool, slots);
    SettlementPots pots = startingPots(bet);
    std::vector<SlotBooking> bookings;
    bookings.reserve(slots.size());
    for (const WagerSlot& slot : slots) {
        bookings.push_back(settleSlot(bookAs, bet, pool, pots, slot.amount));
    }
    return bookings;
}

void applyBooking(PlayerRecord& record, const SlotBooking& booking) {
    record.freeFunds = static_cast<float>(record.freeFunds + booking.credit);
    record.staked = static_cast<float>(static_cast<Money>(record.staked) - booking.stake);
}
