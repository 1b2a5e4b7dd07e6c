// printf-style formatting into a string, for the texts the Parts give as C formats.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

// The text of a printf format and its arguments, however long it turns out.
std::string printfText(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The same for the arguments of a variadic caller.
std::string vprintfText(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace platform
