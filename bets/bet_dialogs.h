// The dialogs in which an author states a bet's terms: Create a Bet, Fixed Odds and Pool Size.
// Each is built with its controls in Tab order; bet_terms.h holds their data records.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TDialog;

// author: the name shown behind "Author:"; the category comes from currentCategoryLine.
TDialog* makeBetDialog(const char* author);
TDialog* makeFixedOddsDialog();
TDialog* makePoolSizeDialog();

// Loads data into d, then runs d until it ends with cmCancel (false) or with another command
// and take, having read the data back, returns no message (true). The messages of a refused
// pass are shown in their order as error boxes; the controls keep what the user typed. A
// dialog that the application refuses ends the program with status 254. d is destroyed at the
// end.
bool runUntilAccepted(TDialog* d, void* data,
                      const std::function<std::vector<std::string>()>& take);
