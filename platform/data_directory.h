// The data directory named by WAGORA, as both programs use it.
#pragma once

#include <optional>
#include <string>

// The value of WAGORA with "/" appended when it does not already end in one; empty when the
// variable is unset or empty (the data files are then in the current directory). Any length
// is accepted and the value is otherwise used unchanged.
std::string dataDirectoryFrom(const std::optional<std::string>& wagora);
