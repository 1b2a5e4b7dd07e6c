// A wager booked without a screen, in the steps a station's bet browser and bet display take:
// the bet's record locked (waiting a second at most, as the browser does) and read, its slot
// pass, placeWager (the wager step against the player's stored free funds and the booking, in
// one transaction), the record unlocked.
// The player is the logged-in one (CurrentPlayer.id).
#pragma once

#include <cstdint>

namespace bench {

enum class Booking {
    booked,
    busy,     // another station showed the bet for a second: passed over
    refused,  // the wager step refused it, or the booking failed (said on standard error)
    full,     // the bet file has no record left for the wager's continuation record
};

// amount: dollars for (> 0) or against (< 0); for a pool, the outcome. next receives the bet
// that follows bet in its chain, as the record stands after the booking (0 at the end).
Booking bookWagerAsStation(int16_t bet, int amount, int16_t& next);

}  // namespace bench
