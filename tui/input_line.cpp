/*
 * Edits a zero-terminated line in a fixed buffer and shows the part that starts at firstPos. Keys
 * and mouse drags change the text, curPos and the selection, then makeCursorVisible brings the
 * cursor and scroll position back into range before the view is redrawn. The selection is the
 * half-open range selStart to selEnd, empty when both are equal. Edits keep the bytes after the
 * text zero, so the whole buffer can be copied out as data.
 */
#include "tui/input_line.h"

#include <algorithm>
#include <cstring>

namespace {
enum : uint8_t { cPassive = 1, cActive, cSelected, cArrows };
constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;
}  // namespace

TInputLine::TInputLine(const TRect& bounds, int bufSize)
    : TView(bounds), maxLen(std::max(bufSize - 1, 0)), data(static_cast<size_t>(maxLen) + 1) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

const TPalette& TInputLine::getPalette() const {
    static const TPalette palette{dpInputNormal, dpInputNormal, dpInputSelected, dpInputArrows};
    return palette;
}

int TInputLine::length() const {
    return static_cast<int>(std::strlen(data.data()));
}

void TInputLine::setMasked(bool on) {
    masked = on;
    drawView();
}

void TInputLine::draw() {
    const int len = length();
    // One column on each side is kept for the scroll arrows, so a view 10 wide shows 8 characters.
    const int room = std::max(size.x - 2, 0);
    const uint8_t color = getColor((state & sfFocused) ? cActive : cPassive);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    const int shown = std::clamp(len - firstPos, 0, room);
    if (masked)
        b.moveChar(1, '*', color, shown);
    else
        b.moveStr(1, std::string_view(data.data() + firstPos, shown), color);
    if (state & sfFocused) {
        int l = std::max(selStart - firstPos, 0);
        int r = std::min(selEnd - firstPos, room);
        if (l < r) b.moveChar(l + 1, 0, getColor(cSelected), r - l);
    }
    if (len - firstPos > room) b.moveChar(size.x - 1, kRightArrow, getColor(cArrows), 1);
    if (firstPos > 0) b.moveChar(0, kLeftArrow, getColor(cArrows), 1);
    writeLine(0, 0, size.x, 1, b);
    setCursor(curPos - firstPos + 1, 0);
}

// Keeps the cursor within the view: it may stand one place past the last shown character.
void TInputLine::makeCursorVisible() {
    curPos = std::clamp(curPos, 0, length());
    firstPos = std::min(firstPos, curPos);
    // Scrolls just far enough: in a view 10 wide, curPos 12 with firstPos 0 gives firstPos 4, and
    // draw puts the cursor in column 12 - 4 + 1 = 9, the last one.
    firstPos = std::max({firstPos, curPos - std::max(size.x - 2, 0), 0});
}

void TInputLine::selectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? length() : 0;
    curPos = selEnd;
    firstPos = 0;
    makeCursorVisible();
    drawView();
}

// Cuts s at its first zero or at maxLen. s must not point into this line's own buffer, which is
// cleared before the copy.
void TInputLine::setText(std::string_view s) {
    s = s.substr(0, std::min(s.find('\0'), static_cast<size_t>(maxLen)));
    std::fill(data.begin(), data.end(), '\0');
    std::copy(s.begin(), s.end(), data.begin());
    selStart = selEnd = 0;
    curPos = length();
    makeCursorVisible();
    drawView();
}

void TInputLine::getData(void* rec) {
    std::memcpy(rec, data.data(), data.size());
}

void TInputLine::setData(const void* rec) {
    const char* s = static_cast<const char*>(rec);
    // The length is bounded, so a record that fills its field without a terminator is read no
    // further than maxLen.
    setText(std::string_view(s, strnlen(s, static_cast<size_t>(maxLen))));
    selectAll(true);
}

void TInputLine::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // Compares the whole mask, so a call that combines sfSelected with other bits leaves the
    // selection alone.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected))) selectAll(enable);
    if (aState & sfFocused) drawView();
}

// Clamping makes Delete at the end of the text a no-op. For "abcd" with 1 to 3, "d" and its
// terminator move to index 1, giving "ad", and the bytes from index 3 on are zeroed.
void TInputLine::deleteRange(int from, int to) {
    const int len = length();
    from = std::clamp(from, 0, len);
    to = std::clamp(to, from, len);
    // Moves the tail and its terminator down, leaving zeros behind.
    std::memmove(data.data() + from, data.data() + to, static_cast<size_t>(len - to) + 1);
    std::fill(data.begin() + (len - (to - from)) + 1, data.end(), '\0');
}

// The result tells Backspace and Delete that the selection was their whole work, so no further
// character goes.
bool TInputLine::deleteSelection() {
    if (selStart >= selEnd) return false;
    deleteRange(selStart, selEnd);
    curPos = selStart;
    selStart = selEnd = 0;
    return true;
}

void TInputLine::insertChar(char c) {
    deleteSelection();
    int len = length();
    if (overwriting() && curPos < len) {
        // Removing the old character first makes room, so overwriting also works in a full line.
        deleteRange(curPos, curPos + 1);
        --len;
    }
    // A full line drops the character. After this test there is a free byte for the tail and its
    // terminator to move up.
    if (len >= maxLen) return;
    std::memmove(data.data() + curPos + 1, data.data() + curPos,
                 static_cast<size_t>(len - curPos) + 1);
    data[static_cast<size_t>(curPos++)] = c;
}

// Undoes the offset used in draw: column 3 with firstPos 4 is position 3 - 1 + 4 = 6. Clicks
// beyond the text go to its end.
int TInputLine::mousePos(const TEvent& event) const {
    return std::clamp(makeLocal(event.mouse.where).x - 1 + firstPos, 0, length());
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(state & sfSelected)) return;
    if (event.what == evMouseDown) {
        if (event.mouse.doubleClick) {
            selectAll(true);
            clearEvent(event);
            return;
        }
        // Click places the cursor; dragging selects, scrolling past the sides.
        const int anchor = mousePos(event);
        curPos = anchor;
        selStart = selEnd = 0;
        makeCursorVisible();
        drawView();
        TEvent e = event;
        while (mouseEvent(e, evMouseMove | evMouseAuto)) {
            int x = makeLocal(e.mouse.where).x;
            // Scrolls one character per event while the mouse is held at or past a side; the
            // cursor is then worked out from the new firstPos.
            if (x < 1 && firstPos > 0) --firstPos;
            if (x >= size.x - 1 && curPos < length()) ++firstPos;
            curPos = mousePos(e);
            selStart = std::min(anchor, curPos);
            selEnd = std::max(anchor, curPos);
            makeCursorVisible();
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    const uint16_t key = event.keyDown.keyCode;
    const uint8_t ch = event.keyDown.charCode;
    switch (key) {
        case kbLeft:
            // May step to -1, or past the end for Right; makeCursorVisible clamps it below.
            --curPos;
            break;
        case kbRight:
            ++curPos;
            break;
        case kbHome:
            curPos = 0;
            break;
        case kbEnd:
            curPos = length();
            break;
        case kbBack:
            if (!deleteSelection() && curPos > 0) {
                deleteRange(curPos - 1, curPos);
                --curPos;
            }
            break;
        case kbDel:
            if (!deleteSelection()) deleteRange(curPos, curPos + 1);
            break;
        case kbIns:
            setOverwrite(!overwriting());
            break;
        default:
            // Returns without clearing the event, so unused keys such as function keys remain for
            // other views.
            if (key >= 0x100 || ch < ' ') return;
            insertChar(static_cast<char>(ch));
            break;
    }
    // Reached by every key handled above, so moving the cursor also drops the selection.
    selStart = selEnd = 0;
    makeCursorVisible();
    drawView();
    clearEvent(event);
}
