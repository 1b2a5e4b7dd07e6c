// The texts the information panel shows, formatted anew by the code that changes the underlying
// data. The panel itself belongs to the application, which installs the repaint hook.
#pragma once

#include <string>

// Ready-formatted texts; empty until first set. Whoever sets one repaints the panel with
// redrawInfoPanel right afterwards.
extern std::string availableText;   // free funds, "$%8.2f"
extern std::string stakedText;      // staked amount, "$%8.2f"
extern std::string totalText;       // the sum of the two, "$%8.2f"
extern std::string playersText;     // player records in the names file
extern std::string categoriesText;  // categories
extern std::string outcomesText;    // bets created and not yet settled

// An amount as the panel shows it: "$%8.2f" (100.0 gives "$  100.00").
std::string moneyText(double amount);

// Repaints the panel through the hook; does nothing while none is installed.
void redrawInfoPanel();
void setInfoPanelRedrawHook(void (*hook)());
// Empties the six texts, as at program start.
void resetInfoPanelTextsForTests();
