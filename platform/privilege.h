// The group a program gets from its set-group-ID bit in a protected install (README, "Setting
// up"): the data directory and its files belong to that group, and players reach them only
// through the programs. A program keeps the group for the installed data directory only, and
// gives it up for good wherever the player's own rights must do: another data directory, the
// command interpreter, a page written where the player says.
#pragma once

namespace platform {

// True while the program runs with a group it did not log in with (getegid() != getgid()).
bool holdsProgramGroup();

// For a program that keeps the group: the files it creates get mode 0660 whatever the player's
// umask (the data directory's set-group-ID bit gives them the group).
void keepProgramGroup();

// Gives the group up for good (real, effective and saved group alike) and puts the player's
// umask back; nothing when the group is not held. Ends the program with status 3 and a line on
// the standard error output when the system refuses, since going on would be unsafe.
void dropProgramGroup();

// The same in a forked child before exec, using only async-signal-safe calls: false when the
// group could not be given up, and the child must not run anything then.
bool dropProgramGroupInChild();

}  // namespace platform
