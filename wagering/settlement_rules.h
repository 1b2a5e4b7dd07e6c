// What settling a bet does to each wager slot: the money that leaves the player's staked amount,
// what returns to his free funds, and the notice he gets. Slots are settled in slot order; on
// even and fixed odds the winners of one side draw on the other side's pot and its losers are
// charged only what the opposite pot covers, so earlier wagers are paid and charged first.
#pragma once

#include <cstdint>
#include <vector>

#include "accounts/player_record.h"
#include "bets/bet_record.h"

// A pool's winning outcome (0 for " NO BET") and the number of wagers on it.
struct PoolOutcome {
    unsigned selected;
    unsigned winners;
};

// What the settlement has used so far, in exact fractions of a cent: of the bet's totals (the
// pots that winners draw on and that cover losers), and the running sums of the wins paid and
// the losses charged. Each win and loss is the whole cents its running sum gains when rounded,
// so the cents of one side add up to the rounded sum, and on even and fixed odds the sums of
// both sides are equal: what one side loses the other gains to the cent.
struct SettlementPots {
    int64_t forCents;  // the bet's totals
    int64_t againstCents;
    __int128 winsUsed;    // of the losers' pot by wins, in cents times the winners' odds
    __int128 lossesUsed;  // of the winners' pot by losses, in cents times the losers' odds
    __int128 winsPaid;    // wins (pools: shares), in cents times their divisor
    __int128 lossesCharged;
};
SettlementPots startingPots(const BetRecord& bet);

struct SlotBooking {
    float stake;      // leaves the player's staked amount
    float credit;     // goes to his free funds: the stake, plus a win or less a loss
    char noticeKind;  // notices::nkWon, nkLost, nkCanceled; 0 for no notice
    float noticeAmount;
};

// One slot of amount A settled True (wagers for win), False (wagers against win) or canceled
// (every stake refunded). Every figure is a whole number of cents (see SettlementPots).
SlotBooking settleTrue(const BetRecord& bet, const PoolOutcome& pool, SettlementPots& pots,
                       float amount);
SlotBooking settleFalse(const BetRecord& bet, const PoolOutcome& pool, SettlementPots& pots,
                        float amount);
SlotBooking settleCancel(const BetRecord& bet, float amount);

// The booking of the referee's choice, which is also the bet's result: brTrue, brFalse, any
// other value cancels.
SlotBooking settleSlot(int choice, const BetRecord& bet, const PoolOutcome& pool,
                       SettlementPots& pots, float amount);

// The choice the slots are booked by: the referee's, except where the tables would take stakes
// and pay them to nobody. A floating-odds bet settled on a side that holds no wager, or a pool
// settled on an outcome no wager chose (or on " NO BET"), is booked as canceled: every stake
// returns with its canceled notice. The bet keeps the referee's choice as its result.
int bookedChoice(int choice, const BetRecord& bet, const PoolOutcome& pool,
                 const std::vector<WagerSlot>& slots);

// The booking of each of bet's slots, in slot order, when it is settled with choice (booked
// as bookedChoice says).
std::vector<SlotBooking> settlementBookings(int choice, const BetRecord& bet,
                                            const PoolOutcome& pool,
                                            const std::vector<WagerSlot>& slots);

// freeFunds += credit and staked -= stake, summed in cents.
void applyBooking(PlayerRecord& record, const SlotBooking& booking);
