/*
 * Keeps the info panel's texts as globals and reaches the panel through one replaceable hook, so
 * setting a text shows nothing until redrawInfoPanel is called.
 */
#include "common/panel_texts.h"

#include <cstdio>

std::string availableText;
std::string stakedText;
std::string totalText;
std::string playersText;
std::string categoriesText;
std::string outcomesText;

namespace {

void (*redrawHook)() = nullptr;

}  // namespace

std::string moneyText(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "$%8.2f", amount);
    return text;
}

void redrawInfoPanel() {
    // Without a hook, the call does nothing.
    if (redrawHook) redrawHook();
}

void setInfoPanelRedrawHook(void (*hook)()) {
    redrawHook = hook;
}

void resetInfoPanelTextsForTests() {
    for (std::string* text :
         {&availableText, &stakedText, &totalText, &playersText, &categoriesText, &outcomesText})
        text->clear();
}
