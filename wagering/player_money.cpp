#include "wagering/player_money.h"

#include "accounts/current_player.h"
#include "accounts/names_file.h"

float storedFreeFunds() {
    const int id = CurrentPlayer.id;
    if (!lockPlayerRecord(id)) return CurrentPlayer.freeFunds;
    PlayerRecord record;
    const bool read = readPlayerRecord(id, record);
    unlockPlayerRecord(id);
    if (read) takeCurrentPlayerRecord(record);
    return CurrentPlayer.freeFunds;
}
