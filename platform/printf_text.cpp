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
    // Texts of a line or two are formatted once, into this buffer; only longer ones twice.
    char shortText[256];
    const int length = std::vsnprintf(shortText, sizeof shortText, pattern, args);
    std::string text;
    if (length > 0 && static_cast<size_t>(length) < sizeof shortText) {
        text.assign(shortText, static_cast<size_t>(length));
    } else if (length > 0) {
        text.resize(static_cast<size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    }
    va_end(again);
    return text;
}

}  // namespace platform
