// The station's working copies of a bet: betBuffer holds the bet being created, shown, wagered
// on or settled; savedBet parks it while another bet passes through the working copy.
#pragma once

#include "bets/bet_record.h"

extern BetRecord betBuffer;
extern BetRecord savedBet;
