// The bet file: its header, the category and settled chains, each bet reached, the continuation
// chains and the wager slots.
#pragma once

#include <cstdint>
#include <span>

#include "integrity/player_checks.h"
#include "integrity/report.h"

namespace check {

// Walks every chain from the header, each bounded by the records it may visit, and checks the
// links, the counts and every bet reached; gathers in stakes, one for each known player, the
// players' stakes of the bets reached.
// Returns the header's categoryCount (0 without a header).
int checkBets(std::span<const uint8_t> bytes, const Players& players, Stakes& stakes,
              Report& report);

}  // namespace check
