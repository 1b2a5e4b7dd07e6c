// The login as the application runs it: the accounts' dialogs with the bet and category files
// wired in.
#pragma once

// Runs the login (at start-up and by System / Login); every way out without a valid account ends
// the program.
void runLogin();

// Forgets the program-wide state of every subsystem and closes the data files, so that a test
// can start a new login in a fresh data directory.
void resetSessionForTests();
