#include "accounts/player_admin.h"

void showPlayerData() {}
void editPlayers() {}
