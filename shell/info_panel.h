// The information panel at the top of the desktop (the player's account and system totals) and
// the texts it shows, formatted anew by the code that changes the underlying data.
#pragma once

#include <string>

#include "tui/view.h"

// A passive view over desktop rows 0-8; it neither grows nor moves with the screen.
class TInfoPanel : public TView {
public:
    explicit TInfoPanel(const TRect& bounds);
    void draw() override;
};

class TClockView;

// Both are created and inserted by the application; nullptr while there is none.
extern TInfoPanel* infoPanel;
extern TClockView* clockView;

// Ready-formatted texts; empty until first set. Whoever sets the three counts repaints the panel
// with redrawInfoPanel right afterwards.
extern std::string availableText;   // free funds, "$%8.2f"
extern std::string stakedText;      // staked amount, "$%8.2f"
extern std::string totalText;       // the sum of the two, "$%8.2f"
extern std::string playersText;     // player records in the names file
extern std::string categoriesText;  // categories
extern std::string outcomesText;    // bets created and not yet settled

// An amount as the panel shows it: "$%8.2f" (100.0 gives "$  100.00").
std::string moneyText(double amount);

// Formats the three money texts from CurrentPlayer and repaints the panel.
void refreshMoneyTexts();
// Repaints the panel's visible part; does nothing while there is no panel.
void redrawInfoPanel();
// Empties the six texts, as at program start.
void resetInfoPanelTextsForTests();
