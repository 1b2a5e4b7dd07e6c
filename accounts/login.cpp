#include "accounts/login.h"

#include "accounts/current_player.h"

void login() {}

void resetAccountsForTests() { CurrentPlayer = CurrentPlayerState{}; }
