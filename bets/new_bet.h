// Storing a confirmed new bet, without a screen: the bet appended to its category's chain and
// announced to its referee in one transaction, then a reserved slot and a notice for each player
// its author invites, one transaction each. Failures are said through platform::showMessage,
// once the transaction has ended.
#pragma once

#include <cstdint>

#include "bets/bet_store.h"

// Appends bet as the newest of its category (appendNewBet) and leaves its referee a notice with
// the settlement date. On ok betBuffer holds the bet as stored, and its record stays locked by
// this station while its author invites players: the caller unlocks bet.number afterwards.
// Otherwise the failure has been said and nothing stays written or held.
BetStatus storeNewBet(const BetRecord& bet);

// Gives player a reserved slot in the new bet `number` (in betBuffer, as storeNewBet left it)
// and an invitation notice with the bet's start date. The author must not invite himself: his
// own reserved slot would be taken by the next player he invites. Failures have been said, and
// leave neither the slot nor the notice.
BetStatus invitePlayer(int16_t number, int16_t player);
