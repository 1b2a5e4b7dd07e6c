#include "integrity/report.h"

#include <cstdarg>
#include <cstdio>

#include "platform/printf_text.h"

namespace check {

void FileFindings::operator()(const char* kind, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    report_.findings.push_back({file_, kind, platform::vprintfText(format, args)});
    va_end(args);
}

std::string visibleText(const char* bytes, size_t maxLength) {
    std::string text;
    for (size_t i = 0; i < maxLength && bytes[i] != '\0'; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text;
}

}  // namespace check
