// The players' money as the names file holds it: re-read for the checks of a wager, and changed
// by booking and settlement inside their transaction, whose write lock keeps every other writer
// out (no lock of the player's record is needed there), so that what other stations booked
// meanwhile is kept.
#pragma once

#include <cstdint>
#include <functional>

#include "accounts/player_record.h"

// The logged-in player's record as the file holds it now, taken into CurrentPlayer and the
// panel: inside a transaction, so that the checks of a wager count what other stations booked
// meanwhile; after a transaction that booked money, landed or rolled back.
void takeStoredCurrentPlayer();

enum class MoneyResult {
    booked,
    noAccount,  // the names file has no record for the id: nothing was written
    unwritten,  // the record was not written: the transaction has failed, saying so
};

// In the caller's transaction: re-reads player's record, lets change alter it and writes it
// back. afterWrite (when given) runs once the record is written. CurrentPlayer is left alone:
// the caller takes the stored record once its transaction has ended.
MoneyResult bookPlayerMoney(int16_t player, const std::function<void(PlayerRecord&)>& change,
                            const std::function<void()>& afterWrite = {});
