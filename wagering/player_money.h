// The players' money as the names file holds it: re-read for the checks of a wager, and changed
// under the record's lock by booking and settlement, so that what other stations booked
// meanwhile is kept.
#pragma once

#include <cstdint>
#include <functional>

#include "accounts/player_record.h"
#include "platform/shared_file.h"

// Re-reads the logged-in player's record under its lock, so that money another station booked
// meanwhile counts: CurrentPlayer and the information panel take the stored figures. The lock's
// result: unless granted nothing was read.
platform::LockResult rereadCurrentPlayer();

// The logged-in player's record as the file holds it now, read without a lock, taken into
// CurrentPlayer and the panel: after a transaction that booked money, landed or rolled back.
void takeStoredCurrentPlayer();

enum class MoneyResult {
    booked,
    noAccount,  // the names file has no record for the id: nothing was written
    notLocked,  // the lock was lost or its wait abandoned (platform::actionAbandoned() tells):
                // nothing was written
    unwritten,  // the record was not written: the transaction has failed, saying so
};

// In the caller's transaction: locks player's record, re-reads it, lets change alter it and
// writes it back. whileLocked (when given) runs after the write, before the unlock. CurrentPlayer
// is left alone: the caller takes the stored record once its transaction has ended.
MoneyResult bookPlayerMoney(int16_t player, const std::function<void(PlayerRecord&)>& change,
                            const std::function<void()>& whileLocked = {});
