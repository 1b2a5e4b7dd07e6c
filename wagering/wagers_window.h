// The Wagers window: the lines of wagerList (one per wager slot of the bet being shown) under
// the heading of the bet's kind, until OK, Enter or Esc.
#pragma once

// Shows the window for the bet in betBuffer. wagerList is only shown, never changed or freed.
void showWagerList();
