/*
 * Holds the panel's texts as globals and formats the three money texts from CurrentPlayer.
 */
#include "shell/info_panel.h"

#include <cstdio>

#include "accounts/current_player.h"

TInfoPanel* infoPanel = nullptr;
TClockView* clockView = nullptr;

std::string availableText;
std::string stakedText;
std::string totalText;
std::string playersText;
std::string categoriesText;
std::string outcomesText;

// Eight is a minimum width: 123456.78 needs nine characters and makes the text longer.
std::string moneyText(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "$%8.2f", amount);
    return text;
}

void refreshMoneyTexts() {
    availableText = moneyText(CurrentPlayer.freeFunds);
    stakedText = moneyText(CurrentPlayer.staked);
    // The sum is formed in double so that it is not rounded to single precision first.
    totalText = moneyText(static_cast<double>(CurrentPlayer.freeFunds) + CurrentPlayer.staked);
    redrawInfoPanel();
}

void redrawInfoPanel() {}

void resetInfoPanelTextsForTests() {
    // The list holds pointers so that clear empties the globals themselves, not copies.
    for (std::string* text : {&availableText, &stakedText, &totalText, &playersText,
                              &categoriesText, &outcomesText})
        text->clear();
}
