// What the wagering operations say when a lock wait was given up or a lock was lost; every
// other failure of the bet file has shown its message where it was found.
#pragma once

#include "bets/bet_store.h"

// Shows the message of an abandoned wait or a lost lock, and returns status.
BetStatus reportLockFailure(BetStatus status);
