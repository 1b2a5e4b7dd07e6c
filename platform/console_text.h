// Text from the data files as a console tool prints it. Anyone who can write the shared data
// directory chooses those bytes, and a terminal obeys the control characters and escape
// sequences among them (clearing the screen, setting the title, worse on some terminals).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// bytes with every byte outside printable ASCII (0x20-0x7E) shown as '?'.
std::string printableText(std::string_view bytes);

}  // namespace platform
