// The bet browser, the one way to existing bets: the seven Bets commands walk the bets of one
// category or of all, in chain order, and show every bet that passes the command's filter and
// that the player may see, one at a time in the bet display. From there the player moves on,
// wagers, opens the Wagers window, edits the bet or (in the Referee scan) settles it.
//
// The shown bet's record stays locked from before it is read until after its booking and
// settlement. A bet that another station shows is waited for one second, then reported ("Bet #%d
// is in use at another station.") and passed over: its record is not read, only its link to the
// next bet, which record 0's lock guards.
#pragma once

#include "wagering/scan_filter.h"

// Runs a scan with filter (scAll ... scReferee) after the player chose the category.
void browseBets(ScanFilter filter);
