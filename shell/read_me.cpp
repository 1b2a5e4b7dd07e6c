#include "shell/read_me.h"

#include <algorithm>

int readMeWindowCount = 0;

std::vector<std::string> splitTextLines(std::string_view contents) {
    // Text mode first: CR LF becomes LF; a lone CR stays.
    std::string text;
    text.reserve(contents.size());
    for (size_t i = 0; i < contents.size(); ++i) {
        char c = contents[i];
        if (c == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') continue;
        text.push_back(c == '\0' ? ' ' : c);
    }

    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = std::min(text.find('\n', pos), text.size());
        end = std::min(end, pos + kMaxReadMeLine);
        lines.emplace_back(text, pos, end - pos);
        pos = end;
        // Only a line feed is dropped: after a cut line the next character starts the next line.
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

void resetReadMeForTests() { readMeWindowCount = 0; }
