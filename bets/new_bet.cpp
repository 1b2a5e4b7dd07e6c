/*
 * Wraps the storing of a bet, and of each invitation, in a transaction that also covers the
 * matching notice, so neither is kept without the other. storeNewBet comes first, because
 * invitePlayer works on the bet it leaves in betBuffer. Rolling back the files does not restore
 * memory, so each function sees to betBuffer itself.
 */
#include "bets/new_bet.h"

#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/bet_file.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "notices/notice_file.h"
#include "platform/journal.h"

namespace {

// Why a notice was not appended: an abandoned wait, which the caller says, or a failure that
// the transaction has said.
BetStatus noticeFailure() {
    return platform::actionAbandoned() ? BetStatus::abandoned : BetStatus::unwritten;
}

}  // namespace

BetStatus storeNewBet(const BetRecord& bet) {
    platform::Transaction transaction;
    BetStatus status = lockStatus(transaction.begin());
    if (status != BetStatus::ok) return reportLockFailure(status);
    BetRecord stored = bet;
    status = appendNewBet(stored);
    if (status != BetStatus::ok) return reportLockFailure(status);
    if (!notices::appendDateNotice(noticePath, stored.settlementDate, stored.referee,
                                   notices::nkReferee) ||
        !transaction.commit()) {
        // The record is still locked after appendNewBet; on success that lock is left to the
        // caller, but here it has to be given back.
        unlockBetRecord(stored.number);
        showUnsettledCount(readBetFileHeader().unsettledCount);  // the bet is rolled back
        return reportLockFailure(noticeFailure());
    }
    betBuffer = stored;
    return BetStatus::ok;
}

BetStatus invitePlayer(int16_t number, int16_t player) {
    platform::Transaction transaction;
    BetStatus status = lockStatus(transaction.begin());
    if (status != BetStatus::ok) return reportLockFailure(status);
    // addWagerSlot changes betBuffer as it succeeds, so the earlier state is needed if the notice
    // or the commit then fails.
    const BetRecord before = betBuffer;
    status = addWagerSlot(number, 0.0f, player);
    if (status != BetStatus::ok) return reportLockFailure(status);
    if (!notices::appendDateNotice(noticePath, before.startDate, player, notices::nkInvitation) ||
        !transaction.commit()) {
        betBuffer = before;  // the slot is rolled back
        return reportLockFailure(noticeFailure());
    }
    return BetStatus::ok;
}
