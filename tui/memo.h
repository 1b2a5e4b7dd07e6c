// TMemo: a multi-line text editor of at most bufSize bytes, whose text ends its lines with a
// carriage return and a line feed (each line end takes two bytes). Characters insert (Ins
// toggles overwrite), Enter splits the line, Backspace and Delete join lines at their ends,
// arrows, Home/End (line), Ctrl-Home/Ctrl-End (text), PgUp/PgDn; the view scrolls with the
// cursor. Tab is left to the owner, so it moves the focus on. Data: TMemoData, a 16-bit length
// and bufSize bytes of text, zero-filled (dataSize = 2 + bufSize).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/view.h"

// The data layout of a memo with a buffer of N bytes: uint16_t length, then char text[N].
struct TMemoData {
    uint16_t length;
    char buffer[1];  // in fact bufSize bytes
};

class TMemo : public TView {
public:
    TMemo(const TRect& bounds, int aBufSize);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette& getPalette() const override;

    size_t dataSize() const override { return 2 + static_cast<size_t>(bufSize); }
    void getData(void* rec) override;
    void setData(const void* rec) override;

    // The text with CR LF line ends.
    std::string text() const;
    // Replaces the text (cut to what bufSize bytes hold with CR LF line ends); cursor at the
    // start.
    void setText(std::string_view s);
    int byteCount() const;

    const int bufSize;
    int curX = 0;    // cursor column in its line
    int curY = 0;    // cursor line
    int deltaX = 0;  // first column and line shown
    int deltaY = 0;

private:
    std::vector<std::string> lines;

    bool handleKey(uint16_t key, uint8_t ch);
    void insertChar(char c);
    void newLine();
    void backSpace();
    void deleteChar();
    void moveTo(int x, int y);
    void trackCursor();
};
