// Create a Bet: the author states a bet's terms in the Create a Bet dialog and the dialogs its
// kind needs, names a referee, confirms the bet in the bet display, and invites players. The
// same dialogs revise the terms of the bet the browser shows.
#pragma once

// editing false (Bets / Create, F6): runs in the category the author chooses, stores the bet,
// tells its referee and the invited players by notices; returns 0 in every case.
// editing true: revises the bet in betBuffer; cmOK with the revised terms in betBuffer (the
// caller writes it back with writeBackBet, which keeps the links the file holds by then), or
// cmCancel with betBuffer as it was. Once real wagers exist on the bet
// its kind, odds, pool stake and number of outcomes can no longer be changed.
int createBet(bool editing);
