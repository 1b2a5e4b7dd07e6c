// The data directory named by WAGORA, as the programs use it.
#pragma once

#include <optional>
#include <string>

// The value of WAGORA with "/" appended when it does not already end in one; empty when the
// variable is unset or empty (the data files are then in the current directory). Any length
// is accepted and the value is otherwise used unchanged.
std::string dataDirectoryFrom(const std::optional<std::string>& wagora);

// The data directory the programs were installed with, "" or ending in "/": the build's
// WAGORA_DATA_DIR. Empty in a build run from its own tree, whose programs then use the current
// directory when WAGORA is unset.
std::string installedDataDirectory();

// The data directory of a program started with named (WAGORA, or a tool's directory argument):
// dataDirectoryFrom(named) when named is set and not empty, else the installed one. Called before
// anything is opened. A program holding its set-group-ID group (privilege.h) keeps it only for
// the installed directory, where the files it creates get mode 0660; for any other directory it
// gives the group up for good, and runs with the player's own rights.
std::string dataDirectoryToUse(const std::optional<std::string>& named);
