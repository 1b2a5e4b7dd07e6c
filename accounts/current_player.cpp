#include "accounts/current_player.h"

#include "common/panel_texts.h"

CurrentPlayerState CurrentPlayer{};

void takeCurrentPlayerRecord(const PlayerRecord& record) {
    CurrentPlayer.record = record;
    CurrentPlayer.freeFunds = record.freeFunds;
    CurrentPlayer.staked = record.staked;
    refreshMoneyTexts();
}

void refreshMoneyTexts() {
    availableText = moneyText(CurrentPlayer.freeFunds);
    stakedText = moneyText(CurrentPlayer.staked);
    // The sum is formed in double so that it is not rounded to single precision first.
    totalText = moneyText(static_cast<double>(CurrentPlayer.freeFunds) + CurrentPlayer.staked);
    redrawInfoPanel();
}
