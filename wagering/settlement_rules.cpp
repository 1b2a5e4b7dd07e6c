#include "wagering/settlement_rules.h"

#include <cmath>

#include "common/amounts.h"
#include "notices/notice_record.h"

namespace {

// n / d to the nearest integer, halves up; d > 0, n >= 0.
int64_t roundedQuotient(__int128 n, __int128 d) {
    return static_cast<int64_t>((n + d / 2) / d);
}

// The whole cents that a running sum (in cents times divisor) gains with exact.
int64_t nextCents(__int128& sum, __int128 exact, __int128 divisor) {
    const int64_t before = roundedQuotient(sum, divisor);
    sum += exact;
    return roundedQuotient(sum, divisor) - before;
}

// At most what is left of a pot (in the same units) once used has been taken, added to used.
__int128 drawOn(__int128 pot, __int128& used, __int128 amount) {
    const __int128 left = pot > used ? pot - used : 0;
    if (amount > left) amount = left;
    used += amount;
    return amount;
}

int64_t stakeCents(float amount) {
    return wholeCents(amount < 0 ? -amount : amount);
}

SlotBooking won(int64_t stake, int64_t win) {
    return {fromCents(stake), fromCents(stake + win), win != 0 ? notices::nkWon : '\0',
            fromCents(win)};
}

SlotBooking lost(int64_t stake, int64_t loss) {
    return {fromCents(stake), fromCents(stake - loss), notices::nkLost, fromCents(loss)};
}

// The odds of a side that wins (winOdds, of "a to b" the number on its side) and of the side
// that loses; either not above 0 (damaged odds) moves no money.
struct Odds {
    int64_t win;
    int64_t lose;
    bool valid() const { return win > 0 && lose > 0; }
};

// A wager on the winning side of even or fixed odds: what it would win at the odds
// (stake x lose / win), capped by what is left of the losers' pot.
SlotBooking oddsWinner(int64_t stake, Odds odds, int64_t losersPot, SettlementPots& pots) {
    if (!odds.valid()) return won(stake, 0);
    const __int128 win = drawOn(static_cast<__int128>(losersPot) * odds.win, pots.winsUsed,
                                static_cast<__int128>(stake) * odds.lose);
    return won(stake, nextCents(pots.winsPaid, win, odds.win));
}

// A wager on the losing side: the part of the winners' pot that covers it (stake x win / lose),
// charged back at the odds (covered x lose / win).
SlotBooking oddsLoser(int64_t stake, Odds odds, int64_t winnersPot, SettlementPots& pots) {
    if (!odds.valid()) return lost(stake, 0);
    // In cents times lose the cover, which is the loss in cents times win.
    const __int128 covered = drawOn(static_cast<__int128>(winnersPot) * odds.lose, pots.lossesUsed,
                                    static_cast<__int128>(stake) * odds.win);
    return lost(stake, nextCents(pots.lossesCharged, covered, odds.win));
}

// A floating-odds winner's share of the losers' pot, in proportion to his stake.
SlotBooking floatingWinner(int64_t stake, int64_t winnersPot, int64_t losersPot,
                           SettlementPots& pots) {
    if (winnersPot <= 0 || losersPot <= 0) return won(stake, 0);
    return won(stake,
               nextCents(pots.winsPaid, static_cast<__int128>(stake) * losersPot, winnersPot));
}

bool onWinningOutcome(const PoolOutcome& pool, float amount) {
    return amount > 0 && pool.winners != 0 &&
           std::trunc(amount) == static_cast<float>(pool.selected);
}

// A winning pool wager's share of the pool: the whole pool split among the winners, the cents
// left over going one each to the first of them.
int64_t poolShare(const BetRecord& bet, const PoolOutcome& pool, SettlementPots& pots) {
    return nextCents(pots.winsPaid, wholeCents(bet.totalFor), pool.winners);
}

}  // namespace

SettlementPots startingPots(const BetRecord& bet) {
    return {wholeCents(bet.totalFor), wholeCents(bet.totalAgainst), 0, 0, 0, 0};
}

SlotBooking settleTrue(const BetRecord& bet, const PoolOutcome& pool, SettlementPots& pots,
                       float amount) {
    if (amount == 0) return {};
    const int64_t stake = bet.kind == bkPool ? wholeCents(bet.totalAgainst) : stakeCents(amount);
    if (bet.kind == bkPool) {
        if (!onWinningOutcome(pool, amount)) return {fromCents(stake), 0, '\0', 0};
        return won(stake, poolShare(bet, pool, pots) - stake);
    }
    if (amount > 0) {
        if (bet.kind == bkFloating) {
            return floatingWinner(stake, pots.forCents, pots.againstCents, pots);
        }
        return oddsWinner(stake, {bet.oddsFor, bet.oddsAgainst}, pots.againstCents, pots);
    }
    if (bet.kind == bkFloating) return lost(stake, stake);
    return oddsLoser(stake, {bet.oddsFor, bet.oddsAgainst}, pots.forCents, pots);
}

SlotBooking settleFalse(const BetRecord& bet, const PoolOutcome& pool, SettlementPots& pots,
                        float amount) {
    if (amount == 0) return {};
    const int64_t stake = bet.kind == bkPool ? wholeCents(bet.totalAgainst) : stakeCents(amount);
    if (bet.kind == bkPool) {
        // The winning outcome's bettors are paid their share as by True, with a "lost" notice.
        if (!onWinningOutcome(pool, amount)) return {fromCents(stake), 0, notices::nkLost, 0};
        const int64_t share = poolShare(bet, pool, pots);
        return {fromCents(stake), fromCents(share), notices::nkLost, fromCents(stake - share)};
    }
    if (amount < 0) {
        if (bet.kind == bkFloating) {
            return floatingWinner(stake, pots.againstCents, pots.forCents, pots);
        }
        return oddsWinner(stake, {bet.oddsAgainst, bet.oddsFor}, pots.forCents, pots);
    }
    if (bet.kind == bkFloating) return lost(stake, stake);
    return oddsLoser(stake, {bet.oddsAgainst, bet.oddsFor}, pots.againstCents, pots);
}

SlotBooking settleCancel(const BetRecord& bet, float amount) {
    int64_t stake = stakeCents(amount);
    if (bet.kind == bkPool) stake = amount == 0 ? 0 : wholeCents(bet.totalAgainst);
    const float refund = fromCents(stake);
    return {refund, refund, notices::nkCanceled, refund};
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
    record.freeFunds = addMoney(record.freeFunds, booking.credit);
    record.staked = subtractMoney(record.staked, booking.stake);
}
