// Identifies the user by name and password, opening an account when allowed; run at start-up
// and by System / Login. Every way out without a valid account ends the program.
#pragma once

void login();

// Forgets every piece of program-wide accounts state (the logged-in player, the player lines,
// the picker position, the kept password characters) and closes the names, bet and category
// files, so that a test can start a new login in a fresh data directory.
void resetAccountsForTests();
