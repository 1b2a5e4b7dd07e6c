#include "wagering/settlement.h"

#include <vector>

#include "bets/bet_chains.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "notices/notice_file.h"
#include "notices/notice_record.h"
#include "platform/user_message.h"
#include "wagering/player_money.h"

namespace {

// Every slot of bet, or an empty list and false when its chain cannot be read.
bool readAllSlots(const BetRecord& bet, std::vector<WagerSlot>& slots) {
    // Any damage the walk finds is reported as a damaged bet file, in one message.
    platform::MessageHook shown = platform::setMessageHook({});
    const BetStatus status = walkWagerSlots(bet, [&slots](int, const WagerSlot& slot, int16_t) {
        slots.push_back(slot);
        return true;
    });
    platform::setMessageHook(std::move(shown));
    return status == BetStatus::ok;
}

void appendSlotNotice(const SlotBooking& booking, int16_t player) {
    if (booking.noticeKind != 0) {
        notices::appendNotice(noticePath, booking.noticeAmount, player, booking.noticeKind);
    }
}

}  // namespace

BetStatus settleBet(int16_t a, int choice, const PoolOutcome& pool) {
    if (choice == 0) return BetStatus::ok;
    const BetRecord bet = readBet(a);
    std::vector<WagerSlot> slots;
    if (!readAllSlots(bet, slots)) return reportDamage();

    BetStatus status = lockStatus(lockBetRecord(0));
    if (status != BetStatus::ok) return reportLockFailure(status);
    status = settleBetChain(a, static_cast<int16_t>(choice), static_cast<int16_t>(pool.selected));
    unlockBetRecord(0);
    if (status != BetStatus::ok) return status;

    const std::vector<SlotBooking> bookings = settlementBookings(choice, bet, pool, slots);
    for (size_t i = 0; i < slots.size(); ++i) {
        const WagerSlot& slot = slots[i];
        const SlotBooking& booking = bookings[i];
        // A canceled notice follows the unlock, also where a bet nobody can win is canceled.
        const bool noticeAfterUnlock = booking.noticeKind == notices::nkCanceled;
        const MoneyResult booked = bookPlayerMoney(
            slot.player, [&booking](PlayerRecord& record) { applyBooking(record, booking); },
            [&] {
                if (!noticeAfterUnlock) appendSlotNotice(booking, slot.player);
            });
        if (booked == MoneyResult::notLocked) return reportLockFailure(BetStatus::lockLost);
        if (booked == MoneyResult::booked && noticeAfterUnlock) {
            appendSlotNotice(booking, slot.player);
        }
    }
    return BetStatus::ok;
}
