/*
 * Edits text held as a vector of lines without their line ends. Key and mouse handlers change the
 * text, the cursor and the scroll offsets freely, and may leave a position out of range for a
 * moment. trackCursor then pulls everything back into bounds, and only after that is the view
 * drawn, so a new edit or move must keep this order. The vector holds at least one line at all
 * times, and the byte count, with two bytes for a line end, stays within bufSize.
 */
#include "tui/memo.h"

#include <algorithm>
#include <cstring>

#include "tui/group.h"

namespace {
enum : uint8_t { cNormal = 1, cSelected };
constexpr int kLineEndBytes = 2;  // CR LF
constexpr int kWheelStep = 3;
}  // namespace

// Starts with one empty line, so that curY has a line to index and lines.size() - 1 in byteCount
// cannot wrap. A negative size counts as 0.
TMemo::TMemo(const TRect& bounds, int aBufSize)
    : TView(bounds), bufSize(std::max(aBufSize, 0)), lines(1) {
    options |= ofSelectable | ofFirstClick;
    state |= sfCursorVis;
}

const TPalette& TMemo::getPalette() const {
    static const TPalette palette{dpListNormal, dpListFocused};
    return palette;
}

int TMemo::byteCount() const {
    int n = static_cast<int>(lines.size() - 1) * kLineEndBytes;
    for (const std::string& line : lines) n += static_cast<int>(line.size());
    return n;
}

std::string TMemo::text() const {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) s += "\r\n";
        s += lines[i];
    }
    return s;
}

void TMemo::setText(std::string_view s) {
    lines.assign(1, std::string());
    // Counted as text() gives them back: every line end, CR LF or not, takes two bytes.
    int bytes = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool lineEnd = s[i] == '\r' || s[i] == '\n';
        bytes += lineEnd ? kLineEndBytes : 1;
        // Stops before the character that would not fit. With bufSize 5, "ab\ncd" counts 2, then
        // 4, then 5 at 'c', and 'd' is dropped.
        if (bytes > bufSize) break;
        if (lineEnd) {
            // Skips the LF of a CR LF pair, which would otherwise start a second, empty line.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += s[i];
        }
    }
    curX = curY = deltaX = deltaY = 0;
    drawView();
}

void TMemo::getData(void* rec) {
    auto* out = static_cast<uint8_t*>(rec);
    const std::string s = text();
    out[0] = static_cast<uint8_t>(s.size() & 0xFF);
    out[1] = static_cast<uint8_t>(s.size() >> 8);
    // The record must have room for 2 + bufSize bytes. The copy below fits because setText,
    // insertChar and newLine keep the text within bufSize.
    std::memset(out + 2, 0, static_cast<size_t>(bufSize));
    std::memcpy(out + 2, s.data(), s.size());
}

void TMemo::setData(const void* rec) {
    const auto* in = static_cast<const uint8_t*>(rec);
    // A stored length beyond the buffer is cut, so that no byte past the record is read. setText
    // may cut again, as a lone CR or LF grows to two bytes.
    const size_t length = std::min<size_t>(in[0] | in[1] << 8, static_cast<size_t>(bufSize));
    setText(std::string_view(reinterpret_cast<const char*>(in + 2), length));
}

void TMemo::draw() {
    const uint8_t color = getColor(cNormal);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', color, size.x);
        const size_t n = static_cast<size_t>(deltaY + y);
        // Lines past the end, or scrolled out to the left, stay blank; substr would throw for a
        // start beyond the end of the line.
        if (n < lines.size() && static_cast<size_t>(deltaX) < lines[n].size())
            b.moveStr(0, std::string_view(lines[n]).substr(static_cast<size_t>(deltaX)), color,
                      size.x);
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(curX - deltaX, curY - deltaY);
}

void TMemo::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & sfFocused) drawView();
}

// Keeps the cursor within the text and the view.
void TMemo::trackCursor() {
    // The line comes first, as its length limits the column.
    curY = std::clamp(curY, 0, static_cast<int>(lines.size()) - 1);
    curX = std::clamp(curX, 0, static_cast<int>(lines[static_cast<size_t>(curY)].size()));
    // Moves the view no further than needed: with 10 columns, deltaX 0 and curX 25, the range is
    // 16 to 25, so deltaX becomes 16 and the cursor stands in the last column. Near the start the
    // lower bound is negative, hence the outer max.
    deltaX = std::max(std::clamp(deltaX, curX - std::max(size.x, 1) + 1, curX), 0);
    deltaY = std::max(std::clamp(deltaY, curY - std::max(size.y, 1) + 1, curY), 0);
}

void TMemo::moveTo(int x, int y) {
    curY = std::clamp(y, 0, static_cast<int>(lines.size()) - 1);
    // The column is left unchecked until trackCursor cuts it to the new line. A longer column is
    // not remembered when the cursor passes a short line.
    curX = x;
}

void TMemo::insertChar(char c) {
    std::string& line = lines[static_cast<size_t>(curY)];
    // Overwriting keeps the byte count, so it works in a full buffer too. At the end of a line it
    // turns into an insertion, which a full buffer drops.
    if ((state & sfCursorIns) && curX < static_cast<int>(line.size())) {
        line[static_cast<size_t>(curX++)] = c;
    } else if (byteCount() < bufSize) {
        line.insert(static_cast<size_t>(curX++), 1, c);
    }
}

void TMemo::newLine() {
    if (byteCount() + kLineEndBytes > bufSize) return;
    std::string& line = lines[static_cast<size_t>(curY)];
    std::string tail = line.substr(static_cast<size_t>(curX));
    line.resize(static_cast<size_t>(curX));
    // Inserting can move the strings in memory, so line must not be used from here on.
    lines.insert(lines.begin() + curY + 1, std::move(tail));
    ++curY;
    curX = 0;
}

void TMemo::backSpace() {
    if (curX > 0) {
        lines[static_cast<size_t>(curY)].erase(static_cast<size_t>(--curX), 1);
    } else if (curY > 0) {
        std::string& prev = lines[static_cast<size_t>(curY - 1)];
        // Taken before the lines are joined, so the cursor lands on the seam.
        curX = static_cast<int>(prev.size());
        prev += lines[static_cast<size_t>(curY)];
        lines.erase(lines.begin() + curY--);
    }
}

void TMemo::deleteChar() {
    std::string& line = lines[static_cast<size_t>(curY)];
    if (curX < static_cast<int>(line.size())) {
        line.erase(static_cast<size_t>(curX), 1);
    } else if (curY + 1 < static_cast<int>(lines.size())) {
        line += lines[static_cast<size_t>(curY + 1)];
        lines.erase(lines.begin() + curY + 1);
    }
}

bool TMemo::handleKey(uint16_t key, uint8_t ch) {
    const int lineLen = static_cast<int>(lines[static_cast<size_t>(curY)].size());
    switch (key) {
        case kbLeft:
            if (curX > 0)
                --curX;
            else if (curY > 0)
                moveTo(static_cast<int>(lines[static_cast<size_t>(curY - 1)].size()), curY - 1);
            break;
        case kbRight:
            if (curX < lineLen)
                ++curX;
            else if (curY + 1 < static_cast<int>(lines.size()))
                moveTo(0, curY + 1);
            break;
        case kbUp:
            moveTo(curX, curY - 1);
            break;
        case kbDown:
            moveTo(curX, curY + 1);
            break;
        case kbHome:
            curX = 0;
            break;
        case kbEnd:
            curX = lineLen;
            break;
        case kbCtrlHome:
            moveTo(0, 0);
            break;
        case kbCtrlEnd:
            // trackCursor reduces the huge column to the length of the last line.
            moveTo(INT32_MAX, static_cast<int>(lines.size()) - 1);
            break;
        case kbPgUp:
            // View and cursor move by the same amount, so the cursor keeps its row in the view
            // unless the text ends first.
            deltaY -= size.y;
            moveTo(curX, curY - size.y);
            break;
        case kbPgDn:
            deltaY += size.y;
            moveTo(curX, curY + size.y);
            break;
        case kbEnter:
            newLine();
            break;
        case kbBack:
            backSpace();
            break;
        case kbDel:
            deleteChar();
            break;
        case kbIns:
            setState(sfCursorIns, !(state & sfCursorIns));
            break;
        default:
            // Refused keys, Tab and Esc among them, leave the event uncleared for others to
            // handle.
            if (key >= 0x100 || ch < ' ') return false;
            insertChar(static_cast<char>(ch));
            break;
    }
    return true;
}

void TMemo::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(state & sfSelected)) return;
    switch (event.what) {
        case evMouseDown: {
            // Later mouse events go into a copy. Positions outside the view are accepted, so
            // dragging past an edge scrolls the text.
            TEvent e = event;
            do {
                TPoint local = makeLocal(e.mouse.where);
                moveTo(deltaX + local.x, deltaY + local.y);
                trackCursor();
                drawView();
            } while (mouseEvent(e, evMouseMove | evMouseAuto));
            clearEvent(event);
            return;
        }
        case evMouseWheel:
            moveTo(curX, curY + (event.mouse.wheel == mwUp ? -kWheelStep : kWheelStep));
            break;
        case evKeyDown:
            if (!handleKey(event.keyDown.keyCode, event.keyDown.charCode)) return;
            break;
        default:
            return;
    }
    trackCursor();
    drawView();
    clearEvent(event);
}
