// The Select Category dialog, through which a player picks a category when creating a bet
// (creating) or scanning bets, and, with the privilege, creates a new one.
#pragma once

// -1: cancelled (also when scanning and no category exists); 0: the special entry (scan: all
// categories; create: no category was created); k >= 1: category number k - 1, an existing one
// or the one just created. currentCategoryLine holds the chosen line; the information panel
// shows the station's category count afresh.
int selectCategory(bool creating);
