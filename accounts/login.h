// Identifies the user by name and password, opening an account when allowed; run at start-up
// and by System / Login. Every way out without a valid account ends the program.
#pragma once

// The files of the floors above, which the application wires in: opened at the first login once
// the name is typed, before the names file (a failure ends the program there), and read once
// the player is known. Either may be empty.
struct LoginFiles {
    void (*open)() = nullptr;
    void (*load)() = nullptr;
};

void login(const LoginFiles& files);

// Forgets every piece of program-wide accounts state (the logged-in player, the player lines,
// the picker position, the kept password characters) and closes the names file, so that a test
// can start a new login in a fresh data directory.
void resetAccountsForTests();
