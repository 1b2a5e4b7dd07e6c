#include "tui/static_text.h"

namespace {

struct Line {
    size_t start;
    size_t length;
    size_t next;  // where the following line starts
};

// The line of s that starts at i in a view w cells wide.
Line breakLine(const std::string& s, size_t i, size_t w) {
    size_t j = i;
    while (j < s.size() && s[j] != '\n' && j - i < w) ++j;
    if (j == s.size()) return {i, j - i, j};
    if (s[j] == '\n') return {i, j - i, j + 1};
    // The line is full and text follows: wrap at a blank.
    if (s[j] == ' ') return {i, j - i, j + 1};
    size_t k = j;
    while (k > i && s[k - 1] != ' ') --k;
    if (k > i) return {i, k - 1 - i, k};
    return {i, j - i, j};  // one word wider than the view
}

}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view aText)
    : TView(bounds), text(aText) {}

const TPalette& TStaticText::getPalette() const {
    static const TPalette palette{dpStaticText};
    return palette;
}

void TStaticText::draw() {
    const uint8_t color = getColor(1);
    std::string s;
    getText(s);
    bool centre = false;
    size_t i = 0;
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, size.x);
        if (i < s.size() && size.x > 0) {
            if (s[i] == kCentreText) {
                centre = true;
                ++i;
            }
            if (centre) {
                while (i < s.size() && s[i] == ' ') ++i;
            }
            Line line = breakLine(s, i, static_cast<size_t>(size.x));
            size_t len = line.length;
            if (centre) {
                while (len > 0 && s[line.start + len - 1] == ' ') --len;
            }
            int x = centre ? (size.x - static_cast<int>(len)) / 2 : 0;
            b.moveStr(x, std::string_view(s).substr(line.start, len), color);
            i = line.next;
        }
        writeLine(0, y, size.x, 1, b);
    }
}
