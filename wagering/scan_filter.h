// The filters of the seven Bets commands. The same codes are the mode of the bet display, where
// scPreview is the confirmation view of a bet being created.
#pragma once

#include <cstdint>

using ScanFilter = int16_t;

enum : ScanFilter {
    scPreview = 0,
    scAll = 1,
    scOpen = 2,
    scClosed = 3,
    scSettled = 4,  // walks the settled chain
    scCurrent = 5,  // bets in which the viewer holds a slot
    scYours = 6,    // bets the viewer authored
    scReferee = 7,  // bets the viewer referees; player 0 passes for every bet
};
