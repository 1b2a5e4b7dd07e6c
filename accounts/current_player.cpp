#include "accounts/current_player.h"

#include "shell/info_panel.h"

CurrentPlayerState CurrentPlayer{};

void takeCurrentPlayerRecord(const PlayerRecord& record) {
    CurrentPlayer.record = record;
    CurrentPlayer.freeFunds = record.freeFunds;
    CurrentPlayer.staked = record.staked;
    refreshMoneyTexts();
}
