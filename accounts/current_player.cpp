#include "accounts/current_player.h"

CurrentPlayerState CurrentPlayer{};
