// The players' money as the names file holds it: re-read for the checks of a wager, and changed
// under the record's lock by booking and settlement, so that what other stations booked
// meanwhile is kept.
#pragma once

#include <cstdint>
#include <functional>

#include "accounts/player_record.h"

// Re-reads the logged-in player's record under its lock, so that money another station booked
// meanwhile counts: CurrentPlayer and the information panel take the stored figures. Returns
// the free funds; when the record cannot be locked or read, those CurrentPlayer holds (an
// abandoned wait shows in platform::actionAbandoned()).
float storedFreeFunds();

enum class MoneyResult {
    booked,
    noAccount,  // the names file has no record for the id: nothing was written
    notLocked,  // the lock was lost or its wait abandoned (platform::actionAbandoned() tells):
                // nothing was written
};

// Locks player's record, re-reads it, lets change alter it and writes it back; for the
// logged-in player CurrentPlayer and the panel take the new figures. whileLocked (when given)
// runs after the write, before the unlock.
MoneyResult bookPlayerMoney(int16_t player, const std::function<void(PlayerRecord&)>& change,
                            const std::function<void()>& whileLocked = {});
