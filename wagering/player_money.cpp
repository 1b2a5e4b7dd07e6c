#include "wagering/player_money.h"

#include "accounts/current_player.h"
#include "accounts/names_file.h"

float storedFreeFunds() {
    const int id = CurrentPlayer.id;
    if (lockPlayerRecord(id) != platform::LockResult::granted) return CurrentPlayer.freeFunds;
    PlayerRecord record;
    const bool read = readPlayerRecord(id, record);
    unlockPlayerRecord(id);
    if (read) takeCurrentPlayerRecord(record);
    return CurrentPlayer.freeFunds;
}

MoneyResult bookPlayerMoney(int16_t player, const std::function<void(PlayerRecord&)>& change,
                            const std::function<void()>& whileLocked) {
    if (lockPlayerRecord(player) != platform::LockResult::granted) return MoneyResult::notLocked;
    PlayerRecord record;
    // A record beyond the end of the file is not made up: writing it would add an account.
    if (!readPlayerRecord(player, record)) {
        unlockPlayerRecord(player);
        return MoneyResult::noAccount;
    }
    change(record);
    writePlayerRecord(player, record);
    if (player == CurrentPlayer.id) takeCurrentPlayerRecord(record);
    if (whileLocked) whileLocked();
    unlockPlayerRecord(player);
    return MoneyResult::booked;
}
