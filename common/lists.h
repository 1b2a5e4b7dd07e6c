// The three sorted lists the whole run shares: category lines, player lines, wagers.
#pragma once

#include "tui/collection.h"

extern TSortedStringCollection* categoryList;
extern TSortedStringCollection* playerList;
extern TSortedStringCollection* wagerList;

// Creates the three lists with their capacities and growth steps, in this order. Lists made
// by an earlier call (an earlier application in the same process) are freed first.
void createLists();
