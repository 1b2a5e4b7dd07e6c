// Where and when a report was made, as every format says it.
#pragma once

#include <string>

#include "platform/clock.h"

namespace report {

struct Origin {
    std::string directory;  // as given, "./" for the current directory
    std::string made;       // "2026/06/03 09:05", local time
};

Origin originOf(const std::string& directory, const platform::LocalTime& now);

}  // namespace report
