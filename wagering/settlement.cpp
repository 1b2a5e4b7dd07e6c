#include "wagering/settlement.h"

#include <vector>

#include "bets/bet_chains.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "notices/notice_file.h"
#include "notices/notice_record.h"
#include "platform/journal.h"
#include "platform/printf_text.h"
#include "platform/user_message.h"
#include "wagering/player_money.h"

namespace {

// False when the notice was due and could not be appended (the transaction has failed).
bool appendSlotNotice(const SlotBooking& booking, int16_t player) {
    return booking.noticeKind == 0 ||
           notices::appendNotice(noticePath, booking.noticeAmount, player, booking.noticeKind);
}

// Why the settlement stopped at a slot: an abandoned wait, which is said here, or a failure its
// transaction has said.
BetStatus stoppedBy() {
    if (platform::actionAbandoned()) return reportLockFailure(BetStatus::abandoned);
    return BetStatus::unwritten;
}

// The settlement's transaction, begun by the caller.
BetStatus settleInTransaction(int16_t a, int choice, const PoolOutcome& pool) {
    const BetRecord bet = readBet(a);
    if (betState(bet) == bsSettled) {
        platform::showMessage(platform::MessageKind::error,
                              platform::printfText("Bet #%d has already been settled.", a));
        return BetStatus::refused;
    }
    // Any damage the walk finds is reported as a damaged bet file, in one message.
    std::vector<WagerSlot> slots;
    if (!collectWagerSlots(bet, slots)) return reportDamage();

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
        bool noticed = true;
        const MoneyResult booked = bookPlayerMoney(
            slot.player, [&booking](PlayerRecord& record) { applyBooking(record, booking); },
            [&] {
                if (!noticeAfterUnlock) noticed = appendSlotNotice(booking, slot.player);
            });
        // No notice tells of money that did not move (a slot of an account the file lacks).
        if (booked == MoneyResult::booked && noticeAfterUnlock) {
            noticed = appendSlotNotice(booking, slot.player);
        }
        if (booked == MoneyResult::unwritten || !noticed) {
            return stoppedBy();
        }
    }
    return BetStatus::ok;
}

}  // namespace

BetStatus settleBet(int16_t a, int choice, const PoolOutcome& pool) {
    if (choice == 0) return BetStatus::ok;
    BetStatus status;
    {
        platform::Transaction transaction;
        status = lockStatus(transaction.begin());
        if (status != BetStatus::ok) return reportLockFailure(status);
        status = settleInTransaction(a, choice, pool);
        if (status == BetStatus::ok && !transaction.commit()) status = BetStatus::unwritten;
    }
    // The stored count: lowered only by a settlement that was committed, never while a failed
    // one's message is on screen.
    showUnsettledCount(readBetFileHeader().unsettledCount);
    takeStoredCurrentPlayer();
    return status;
}
