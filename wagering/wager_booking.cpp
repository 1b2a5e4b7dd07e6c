/*
 * Runs the wager step first on the free funds in memory, so that an empty entry passes without a
 * transaction, then again inside one on the stored funds, and books what it accepts. Entry, totals
 * and player travel through the shared wagerFor, wagerAgainst, betBuffer and CurrentPlayer rather
 * than as arguments. The player must therefore be re-read before deciding, and the wager accepted
 * before bookWager runs.
 */
#include "wagering/wager_booking.h"

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/wager_slots.h"
#include "common/amounts.h"
#include "common/date_stamp.h"
#include "platform/journal.h"
#include "wagering/bet_state.h"
#include "wagering/player_money.h"

namespace {

// placeWager's transaction; the caller takes the stored figures once it has ended.
PlacedWager checkAndBook(int16_t bet, const WagerDecider& decide) {
    PlacedWager placed{};
    platform::Transaction transaction;
    BetStatus status = lockStatus(transaction.begin());
    if (status != BetStatus::ok) {
        placed.status = reportLockFailure(status);
        return placed;
    }
    takeStoredCurrentPlayer();
    if (!raiseStateByDates(betBuffer, bets::nowStamp())) {
        placed.decision = bettingPeriodEnded();
        return placed;
    }
    placed.decision = decide(CurrentPlayer.freeFunds);
    if (placed.decision.verdict != WagerVerdict::accepted) return placed;
    acceptWager(placed.decision);
    placed.status = bookWager(bet);
    // bookWager's transaction joins this one, so its ok is provisional: the slot, bet and money
    // writes stand only after this commit.
    if (placed.status == BetStatus::ok && !transaction.commit()) {
        placed.status = BetStatus::unwritten;
    }
    return placed;
}

}  // namespace

PlacedWager placeWager(int16_t bet, const WagerDecider& decide) {
    // Next without an entry moves on: no transaction for it.
    const WagerDecision asShown = decide(CurrentPlayer.freeFunds);
    if (asShown.verdict == WagerVerdict::noWager) return {asShown, BetStatus::ok};
    const BetRecord shown = betBuffer;
    const PlacedWager placed = checkAndBook(bet, decide);
    // A failed booking can leave raised totals in betBuffer that the file does not hold, so the
    // copy goes back.
    if (placed.status != BetStatus::ok) betBuffer = shown;
    takeStoredCurrentPlayer();
    return placed;
}

BetStatus bookWager(int16_t bet) {
    const float stake =
        betBuffer.kind == bkPool ? betBuffer.totalAgainst : addMoney(wagerFor, wagerAgainst);
    // The sign carries the side: 30 for gives stake 30 and amount 30, 20 against gives stake 20
    // and amount -20.
    const float amount = subtractMoney(wagerFor, wagerAgainst);

    platform::Transaction transaction;
    BetStatus status = lockStatus(transaction.begin());
    if (status == BetStatus::ok) status = addWagerSlot(bet, amount, CurrentPlayer.id);
    if (status == BetStatus::ok) status = writeBackBet(bet, betBuffer);
    if (status != BetStatus::ok) return reportLockFailure(status);

    switch (bookPlayerMoney(CurrentPlayer.id, [stake](PlayerRecord& record) {
        record.freeFunds = subtractMoney(record.freeFunds, stake);
        record.staked = addMoney(record.staked, stake);
    })) {
        case MoneyResult::booked:
            break;
        case MoneyResult::noAccount:
            // bookPlayerMoney shows nothing for a missing account, so it is said here; an
            // unwritten record has already been reported.
            reportNamesFileDamaged();
            return BetStatus::damaged;
        case MoneyResult::unwritten:
            return BetStatus::unwritten;
    }
    return transaction.commit() ? BetStatus::ok : BetStatus::unwritten;
}
