#include "platform/printf_text.h"

#include <cstdio>

namespace platform {

std::string printfText(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    std::string text = vprintfText(pattern, args);
    va_end(args);
    return text;
}

std::string vprintfText(const char* pattern, va_list args) {
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    }
    va_end(again);
    return text;
}

}  // namespace platform
