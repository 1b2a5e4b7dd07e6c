// What settling a bet does to each wager slot: the money that leaves the player's staked amount,
// what returns to his free funds, and the notice he gets. Slots are settled in slot order; on
// even and fixed odds the winners of one side draw on the other side's pot and its losers are
// charged only what the opposite pot covers, so earlier wagers are paid and charged first.
#pragma once

#include <cstdint>
#include <vector>

#include "accounts/player_record.h"
#include "bets/bet_record.h"
#include "wagering/money.h"

// A pool's winning outcome (0 for " NO BET") and the number of wagers on it.
struct PoolOutcome {
    unsigned selected;
    unsigned winners;
};

// Money not yet used by the settlement: starts at the bet's totals.
struct SettlementPots {
    float forPot;
    float againstPot;
};
SettlementPots startingPots(const BetRecord& bet);

struct SlotBooking {
    float stake;      // leaves the player's staked amount
    Money credit;     // goes to his free funds: the stake, plus a win or less a loss
    char noticeKind;  // notices::nkWon, nkLost, nkCanceled; 0 for no notice
    float noticeAmount;
};

// One slot of amount A settled True (wagers for win), False (wagers against win) or canceled
// (every stake refunded). Ratios are divided before they multiply an amount; caps compare with
// "greater than"; what a record holds is stored back as a float.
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

// freeFunds += credit and staked -= stake, summed as Money and stored as floats.
void applyBooking(PlayerRecord& record, const SlotBooking& booking);
