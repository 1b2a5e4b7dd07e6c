/*
 * Turns stored or UTF-8 text into something that can be shown, putting a question mark where a
 * character cannot be. The locale test supplies the answer terminalText needs to choose between
 * passing text through and reducing it to ASCII.
 */
#include "platform/console_text.h"

#include <langinfo.h>

#include <cstring>

#include "platform/cp437.h"

namespace platform {

std::string printableText(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text) {
        if (c < 0x20 || c > 0x7E) c = '?';  // char may be signed: bytes from 0x80 are negative
    }
    return text;
}

std::string cp437ToUtf8Text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // The field's bytes after the terminator are not part of the text.
        if (c == '\0') break;
        text += cp437ToUtf8(static_cast<uint8_t>(c));
    }
    return text;
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::string terminalText(std::string_view utf8, bool utf8Terminal) {
    if (utf8Terminal) return std::string(utf8);
    std::string text;
    text.reserve(utf8.size());
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // A two-byte character such as C3 A9 thus gives one question mark, not two.
        if ((byte & 0xC0) == 0x80) continue;  // the rest of a character already shown as '?'
        text += (byte >= 0x20 && byte < 0x7F) || c == '\n' ? c : '?';
    }
    return text;
}

}  // namespace platform
