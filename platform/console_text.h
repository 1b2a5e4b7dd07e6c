// Text from the data files as a console tool prints it. Anyone who can write the shared data
// directory chooses those bytes, and a terminal obeys the control characters and escape
// sequences among them (clearing the screen, setting the title, worse on some terminals).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// bytes with every byte outside printable ASCII (0x20-0x7E) shown as '?'.
std::string printableText(std::string_view bytes);

// CP437 bytes, up to the first NUL, in UTF-8 as the screen shows them: the control bytes as
// their display glyphs, so that the text holds no control character.
std::string cp437ToUtf8Text(std::string_view bytes);

// Whether the character set of the locale in force (LC_CTYPE) is UTF-8; a program that asks
// sets its LC_CTYPE from the environment first.
bool localeIsUtf8();

// UTF-8 text for the terminal: unchanged where it speaks UTF-8, else each character other than
// printable ASCII or the line feed as one '?'.
std::string terminalText(std::string_view utf8, bool utf8Terminal);

}  // namespace platform
