// TInputLine: one line of editable text of at most bufSize - 1 CP437 characters (codes 32-255).
// Left/Right, Home, End, Backspace, Delete; Ins toggles overwrite (the block cursor, sfCursorIns).
// Entering the line selects all its text, and typing replaces the selection. Text longer than
// the view scrolls, with arrows at the sides where more text lies. Data: the text buffer,
// terminator included (dataSize = bufSize).
//
// Derived lines may rewrite a key's character code before passing the event on (the password
// line turns every character into '*').
#pragma once

#include <string_view>
#include <vector>

#include "tui/view.h"

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int bufSize);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette& getPalette() const override;

    size_t dataSize() const override { return static_cast<size_t>(maxLen) + 1; }
    void getData(void* rec) override;
    void setData(const void* rec) override;

    const char* text() const { return data.data(); }
    int length() const;
    // Replaces the text (cut to maxLen), cursor at its end, nothing selected.
    void setText(std::string_view s);
    // Selects the whole text with the cursor at its end, or nothing with the cursor at the start.
    void selectAll(bool enable);
    void setOverwrite(bool on) { setState(sfCursorIns, on); }
    bool overwriting() const { return (state & sfCursorIns) != 0; }
    // Shows every character as '*'.
    void setMasked(bool on);

    const int maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;

private:
    std::vector<char> data;  // maxLen + 1 bytes, NUL-terminated
    bool masked = false;

    void deleteRange(int from, int to);
    bool deleteSelection();
    void insertChar(char c);
    int mousePos(const TEvent& event) const;
    void makeCursorVisible();
};
