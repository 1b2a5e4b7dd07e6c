// The password of the player whose statement is asked for, typed on the terminal.
#pragma once

#include <optional>
#include <string>

namespace report {

// Writes prompt to the controlling terminal and reads one line there with echo off (the line's
// end not kept); nullopt when there is no terminal or nothing can be read. Standard input and
// output are left alone, so that a redirected report still asks its reader.
std::optional<std::string> readPassword(const std::string& prompt);

}  // namespace report
