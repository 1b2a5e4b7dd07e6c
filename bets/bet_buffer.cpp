/*
 * Defines the two shared working records, both zeroed at program start.
 */
#include "bets/bet_buffer.h"

BetRecord betBuffer{};
BetRecord savedBet{};
