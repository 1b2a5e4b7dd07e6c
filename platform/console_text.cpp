#include "platform/console_text.h"

namespace platform {

std::string printableText(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text) {
        if (c < 0x20 || c > 0x7E) c = '?';  // char may be signed: bytes from 0x80 are negative
    }
    return text;
}

}  // namespace platform
