// The console tools' --wait SECONDS: how long they wait for another station at most.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The seconds of a --wait argument: a whole number from 0 to 86400, nothing else in it.
std::optional<int> parseWaitSeconds(const std::string& text);

}  // namespace platform
