#include "wagering/player_money.h"

#include "accounts/current_player.h"
#include "accounts/names_file.h"

platform::LockResult rereadCurrentPlayer() {
    const int id = CurrentPlayer.id;
    const platform::LockResult locked = lockPlayerRecord(id);
    if (locked != platform::LockResult::granted) return locked;
    PlayerRecord record;
    const bool read = readPlayerRecord(id, record);
    unlockPlayerRecord(id);
    if (read) takeCurrentPlayerRecord(record);
    return locked;
}

void takeStoredCurrentPlayer() {
    PlayerRecord record;
    if (readPlayerRecord(CurrentPlayer.id, record)) takeCurrentPlayerRecord(record);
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
    const bool written = writePlayerRecord(player, record);
    if (written && whileLocked) whileLocked();
    unlockPlayerRecord(player);
    return written ? MoneyResult::booked : MoneyResult::unwritten;
}
