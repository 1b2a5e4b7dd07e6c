// Players / Display and Players / Edit.
#pragma once

// Handler of cmShowPlayers: the Player Info window for a player chosen in the picker.
void showPlayerData();
// Handler of cmEditPlayers: the Edit Player Info dialog for a player chosen in the picker.
void editPlayers();
