#include "wagering/wager_booking.h"

#include "accounts/current_player.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/wager_slots.h"
#include "wagering/money.h"
#include "wagering/player_money.h"
#include "wagering/wager_step.h"

BetStatus bookWager(int16_t bet) {
    const float stake = betBuffer.kind == bkPool
                            ? betBuffer.totalAgainst
                            : static_cast<float>(static_cast<Money>(wagerFor) + wagerAgainst);
    const float amount = static_cast<float>(static_cast<Money>(wagerFor) - wagerAgainst);

    BetStatus status = addWagerSlot(bet, amount, CurrentPlayer.id);
    if (status != BetStatus::ok) return reportLockFailure(status);
    status = writeBackBet(bet, betBuffer);
    if (status != BetStatus::ok) return reportLockFailure(status);

    const MoneyResult booked = bookPlayerMoney(CurrentPlayer.id, [stake](PlayerRecord& record) {
        record.freeFunds = static_cast<float>(static_cast<Money>(record.freeFunds) - stake);
        record.staked = static_cast<float>(static_cast<Money>(record.staked) + stake);
    });
    if (booked == MoneyResult::notLocked) return reportLockFailure(BetStatus::lockLost);
    return BetStatus::ok;
}
