#include "bets/new_bet.h"

#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "notices/notice_file.h"

BetStatus storeNewBet(const BetRecord& bet) {
    BetRecord stored = bet;
    const BetStatus status = appendNewBet(stored);
    if (status != BetStatus::ok) return reportLockFailure(status);
    betBuffer = stored;
    notices::appendDateNotice(noticePath, stored.settlementDate, stored.referee,
                              notices::nkReferee);
    return BetStatus::ok;
}

BetStatus invitePlayer(int16_t number, int16_t player) {
    const bets::DateStamp startDate = betBuffer.startDate;
    const BetStatus status = addWagerSlot(number, 0.0f, player);
    if (status != BetStatus::ok) return reportLockFailure(status);
    notices::appendDateNotice(noticePath, startDate, player, notices::nkInvitation);
    return BetStatus::ok;
}
