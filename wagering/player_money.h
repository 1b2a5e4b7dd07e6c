// The logged-in player's money as the names file holds it now, for the checks of a wager.
#pragma once

// Re-reads the logged-in player's record under its lock, so that money another station booked
// meanwhile counts: CurrentPlayer and the information panel take the stored figures. Returns
// the free funds; when the record cannot be locked or read, those CurrentPlayer holds.
float storedFreeFunds();
