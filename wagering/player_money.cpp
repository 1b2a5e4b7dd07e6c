#include "wagering/player_money.h"

#include "accounts/current_player.h"
#include "accounts/names_file.h"

void takeStoredCurrentPlayer() {
    PlayerRecord record;
    if (readPlayerRecord(CurrentPlayer.id, record)) takeCurrentPlayerRecord(record);
}

MoneyResult bookPlayerMoney(int16_t player, const std::function<void(PlayerRecord&)>& change,
                            const std::function<void()>& afterWrite) {
    PlayerRecord record;
    // A record beyond the end of the file is not made up: writing it would add an account.
    if (!readPlayerRecord(player, record)) return MoneyResult::noAccount;
    change(record);
    const bool written = writePlayerRecord(player, record);
    if (written && afterWrite) afterWrite();
    return written ? MoneyResult::booked : MoneyResult::unwritten;
}
