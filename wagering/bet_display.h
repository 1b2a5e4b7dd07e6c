// Display a Bet: the one dialog in which a player sees a bet, wagers on it, or settles it as its
// referee. It shows the bet in betBuffer with the wagerTally of the browser's slot pass, raises
// the bet's state from its dates (in betBuffer only), and on Next places the wager entered: the
// wager step and the booking in one transaction (placeWager).
#pragma once

#include <cstddef>
#include <cstdint>

#include "tui/list_viewer.h"
#include "wagering/scan_filter.h"

// The dialog's data record, in the order of its data-carrying views; zero at every call.
struct DisplayData {
    TCollection* slotItems;    // the slot list's lines: pools with the list shown, else none
    uint16_t selectedOutcome;  // focused slot line: 0 " NO BET", k outcome k
    alignas(TListBoxRec) char amountFor[8];  // at most 7 characters typed
    char amountAgainst[8];
    uint16_t refereeChoice;  // 0 Skip, 1 True, 2 False, 3 Cancel
};
static_assert(offsetof(DisplayData, selectedOutcome) == offsetof(TListBoxRec, selection));
static_assert(offsetof(DisplayData, amountFor) == sizeof(TListBoxRec));
static_assert(offsetof(DisplayData, amountAgainst) == sizeof(TListBoxRec) + 8);
static_assert(offsetof(DisplayData, refereeChoice) == sizeof(TListBoxRec) + 16);

// What the last display left for settlement: the record as read back on Next, and for a pool
// with its slot list shown the number of wagers on the focused outcome.
extern DisplayData displayData;
extern uint16_t winnersOnOutcome;

// Shows the bet in betBuffer in a mode (a scan filter, or scPreview for a bet being created)
// and returns the command that ended the dialog: cmOK (Next), cmCancel (also after a booking
// that failed and said why), cmYes (Wagers), cmNo (Edit) or cmWagerPlaced, after which the
// wager is booked and betBuffer holds the bet as stored.
uint16_t displayBet(ScanFilter mode);
