// Input lines, static texts and memos, on the real application.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/tui_controls_app.h"
#include "tui/button.h"
#include "tui/input_line.h"
#include "tui/memo.h"
#include "tui/static_text.h"

namespace {

// A dialog with one input line at (2, 2) and a button to move the focus to.
struct LineDialog {
    // The dialog already exists here, because its member initializer runs before the constructor's
    // body. The input line goes in first and so gets the focus; the tests type without moving to
    // it.
    LineDialog(int width, int bufSize) {
        dialog->insert(line = new TInputLine(TRect(2, 2, 2 + width, 3), bufSize));
        dialog->insert(new TButton(TRect(2, 5, 12, 7), "~O~K", cmOK, bfDefault));
    }
    std::unique_ptr<TDialog> dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 9), "Line");
    // Points to the view inserted into the dialog, so it must not be used after the dialog is
    // gone.
    TInputLine* line;
};

struct EditCase {
    const char* name;
    const char* start;  // set as data (so all selected) before the keys
    std::vector<TEvent> keys;
    const char* text;
    // Expected curPos, counted in characters from 0; 3 in "abc" is behind the c.
    int cursor;
};

TEvent key(uint16_t code) {
    // Codes below 0x100 are characters and are passed as the character code too; larger ones, such
    // as the arrows, get character code 0 and so insert nothing.
    return TEvent::key(code, code < 0x100 ? code : 0);
}

TEST(InputLine, Editing) {
    // Each line has a buffer of 6 bytes, so 5 characters fit. In "Left leaves the selection" the
    // cursor goes from 3 to 2 and x is inserted there, which gives "abxc" and cursor 3. In
    // "overwrite past the end" x replaces b at 1, then y has nothing to replace and is appended.
    // In the control key case Tab moves the focus to the button, so the "a" never reaches the
    // line.
    const EditCase cases[] = {
        {"typing replaces the selection", "abc", {key('x'), key('y')}, "xy", 2},
        {"Home then typing inserts", "abc", {key(kbHome), key('x')}, "xabc", 1},
        {"Left leaves the selection", "abc", {key(kbLeft), key('x')}, "abxc", 3},
        {"Backspace deletes the selection", "abc", {key(kbBack)}, "", 0},
        {"Backspace deletes before the cursor", "abc", {key(kbEnd), key(kbBack)}, "ab", 2},
        {"Backspace at the start does nothing", "abc", {key(kbHome), key(kbBack)}, "abc", 0},
        {"Delete deletes at the cursor", "abc", {key(kbHome), key(kbDel)}, "bc", 0},
        {"Delete at the end does nothing", "abc", {key(kbEnd), key(kbDel)}, "abc", 3},
        {"Right stops at the end",
         "ab",
         {key(kbHome), key(kbRight), key(kbRight), key(kbRight)},
         "ab",
         2},
        {"Ins switches to overwrite",
         "abc",
         {key(kbHome), key(kbIns), key('x'), key('y')},
         "xyc",
         2},
        {"overwrite past the end appends",
         "ab",
         {key(kbEnd), key(kbIns), key(kbLeft), key('x'), key('y')},
         "axy",
         3},
        {"at most bufSize - 1 characters",
         "",
         {key('1'), key('2'), key('3'), key('4'), key('5'), key('6'), key('7')},
         "12345",
         5},
        {"overwrite works on a full line",
         "12345",
         {key(kbHome), key(kbIns), key('x')},
         "x2345",
         1},
        {"control keys are not text", "", {key(kbCtrlA), key(kbTab), key('a')}, "", 0},
        {"CP437 characters above 127", "", {TEvent::key(0x82, 0x82), key('t')}, "\x82t", 2},
    };
    for (const EditCase& c : cases) {
        AppOnMemory t;
        LineDialog d(20, 6);
        // Set before the dialog runs, so the first key meets a fully selected text; cases that
        // need a bare cursor start with Home, End or Left.
        d.line->setData(c.start);
        for (const TEvent& e : c.keys) t.screen.event(e);
        // The check is queued behind the keys and before Esc, so it sees their result while the
        // dialog is still open. It captures by reference, which works because run() returns before
        // this pass of the loop ends.
        t.screen.check([&](const MemoryBackend&) {
            EXPECT_STREQ(d.line->text(), c.text) << c.name;
            EXPECT_EQ(d.line->curPos, c.cursor) << c.name;
        });
        t.screen.key(kbEsc);
        t.run(d.dialog.get());
    }
}

TEST(InputLine, ScrollsPastItsWidthWithArrows) {
    AppOnMemory t;
    LineDialog d(8, 20);  // six text cells between the arrow columns
    // Ten characters put the cursor at 10. Seven Rights after Home put it at 7, one more than the
    // six cells can show from the start, so the text scrolls by one and "bcdefg" appears between
    // two arrows.
    t.screen.type("abcdefghij")
        .check([&](const MemoryBackend& s) {
            EXPECT_EQ(t.dialogCells(2, 2, 8), "◄efghij ");
            // The first character shown is number 4, so the cursor is 10 - 4 = 6 cells into the
            // text. With the line's column 2 and one arrow column that makes 9, the cell of the
            // right arrow.
            EXPECT_EQ(s.cursorPos, (TPoint{9, t.rowOf(2)}));
            EXPECT_TRUE(s.cursorVisible);
        })
        .key(kbHome)
        .check([&](const MemoryBackend& s) {
            EXPECT_EQ(t.dialogCells(2, 2, 8), " abcdef►");
            EXPECT_EQ(s.cursorPos, (TPoint{3, t.rowOf(2)}));
        })
        .key(kbRight)
        .key(kbRight)
        .key(kbRight)
        .key(kbRight)
        .key(kbRight)
        .key(kbRight)
        .key(kbRight)
        .check([&](const MemoryBackend&) { EXPECT_EQ(t.dialogCells(2, 2, 8), "◄bcdefg►"); })
        .key(kbTab)  // leaving shows the start again
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(t.dialogCells(2, 2, 8), " abcdef►");
            // Column 9 is the right arrow column, 2 + 7. getColor() can return a pair of
            // attributes, and the mask keeps the low byte, the normal one.
            EXPECT_EQ(t.dialogAttr(9, 2), d.line->getColor(4) & 0xFF);  // arrow
            EXPECT_EQ(t.dialogAttr(3, 2), d.line->getColor(1) & 0xFF);
        })
        .key(kbEsc);
    t.run(d.dialog.get());
}

TEST(InputLine, SelectionShowsAndInsertModeIsTheCursorShape) {
    AppOnMemory t;
    LineDialog d(12, 10);
    d.line->setData("abc");
    t.screen
        .check([&](const MemoryBackend& s) {
            // The leading blank is the empty left arrow column, so the text is at columns 3 to 5
            // and column 6 is the first cell behind the selection.
            EXPECT_EQ(t.dialogCells(2, 2, 5), " abc ");
            EXPECT_EQ(t.dialogAttr(3, 2), d.line->getColor(3) & 0xFF);  // selected
            EXPECT_EQ(t.dialogAttr(6, 2), d.line->getColor(2) & 0xFF);
            EXPECT_FALSE(s.cursorInsert);
        })
        .key(kbIns)
        .check([&](const MemoryBackend& s) {
            EXPECT_TRUE(d.line->overwriting());
            // Named the other way round from the line's mode: cursorInsert is set while the line
            // overwrites and clear while it inserts.
            EXPECT_TRUE(s.cursorInsert);
            // Ins also drops the selection, so the a is back in the colour of unselected text.
            EXPECT_EQ(t.dialogAttr(3, 2), d.line->getColor(2) & 0xFF);
        })
        .key(kbEsc);
    t.run(d.dialog.get());

    d.line->setOverwrite(false);
    EXPECT_FALSE(d.line->overwriting());
}

TEST(InputLine, DataAndTextSetters) {
    TInputLine line(TRect(0, 0, 10, 1), 6);
    EXPECT_EQ(line.dataSize(), 6u);
    line.setData("toolongtext");  // a buffer longer than the line is cut
    char out[6];
    // Filled with a character that is not in the texts, so a byte that getData() leaves unwritten
    // would show up in the comparison.
    std::memset(out, 'z', sizeof out);
    line.getData(out);
    // Compared with an explicit length of 6 so that the zero byte counts: five characters and the
    // terminator fill the buffer.
    EXPECT_EQ(std::string(out, 6), std::string("toolo\0", 6));
    line.setText("ab");
    line.getData(out);
    // The shorter text must clear the rest of the record; otherwise the "lo" of "toolo" would
    // still be in it.
    EXPECT_EQ(std::string(out, 6), std::string("ab\0\0\0\0", 6));
    EXPECT_EQ(line.curPos, 2);
    line.setText("");
    EXPECT_STREQ(line.text(), "");
}

// The password line's way: the character code becomes '*' before the line sees it.
struct StarLine : TInputLine {
    using TInputLine::TInputLine;
    void handleEvent(TEvent& e) override {
        // The event is changed in place, so the base class inserts the star in place of the typed
        // character. Keys with a character code below a blank, such as the arrows with 0, pass
        // unchanged and keep editing the line.
        if (e.what == evKeyDown && e.keyDown.charCode >= ' ') e.keyDown.charCode = '*';
        TInputLine::handleEvent(e);
    }
};

TEST(InputLine, DerivedLineRewritesCharactersAndMaskingHidesText) {
    AppOnMemory t;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 9), "Password");
    auto* stars = new StarLine(TRect(2, 2, 18, 3), 13);
    auto* masked = new TInputLine(TRect(2, 4, 18, 5), 13);
    dialog->insert(stars);
    dialog->insert(masked);
    masked->setData("secret");
    masked->setMasked(true);
    t.screen
        .type("pw\xC3\xA9")  // é
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(t.dialogCells(2, 2, 6), " ***  ");
            EXPECT_EQ(t.dialogCells(2, 4, 9), " ******  ");
        })
        .key(kbEsc);
    t.run(dialog.get());
    // The two ways differ in what is stored: StarLine really holds stars, while masking changes
    // just the drawing and leaves the text readable.
    EXPECT_STREQ(stars->text(), "***");
    EXPECT_STREQ(masked->text(), "secret");
}

// ---------------------------------------------------------------- static text

TEST(StaticText, WrapsBreaksAndCentres) {
    struct Case {
        // A leading \x03 centres the rows, also those after a line feed, and an odd blank goes to
        // the right: 19 characters in 26 columns get 3 blanks before and 4 after. One case splits
        // its literal after \x03 because the a and b that follow would be read as more hex digits.
        std::string text;
        int width;
        // The view is placed at (3, 2) in a dialog of 60 by 9, so a case must leave room for the
        // frame and for the blank row checked below the text.
        int height;
        // Needs at least height entries, each padded with blanks to the full width.
        std::vector<std::string> rows;
    };
    // The No account dialog's line: only the name shows; the marks fall on the hidden rest.
    const std::string notify = "Please notify " + std::string("Alice").append(21, ' ') + " XXXXX0";
    // A blank at a break is dropped, so "one two three" in 7 columns gives "one two" and "three".
    // A word longer than a row starts a new one and is cut there. In notify the last word starts
    // at column 41 and doesn't fit in 42, so it moves to the second row, which a height of 1
    // hides.
    const Case cases[] = {
        {"hello world", 14, 1, {"hello world   "}},
        {"one two three", 7, 3, {"one two", "three  ", "       "}},
        {"one two three", 8, 2, {"one two ", "three   "}},
        {"abcdefghij", 4, 3, {"abcd", "efgh", "ij  "}},
        {"ab cdefghij", 4, 3, {"ab  ", "cdef", "ghij"}},
        {"a\nb\nc", 3, 2, {"a  ", "b  "}},
        {"first\n\nthird", 6, 3, {"first ", "      ", "third "}},
        {"\x03RE-ENTER TO CONFIRM", 26, 1, {"   RE-ENTER TO CONFIRM    "}},
        {"\x03*** MANAGER ***", 32, 1, {"        *** MANAGER ***         "}},
        {"\x03"
         "ab\ncdef",
         6,
         2,
         {"  ab  ", " cdef "}},
        {"\x03one two three", 9, 2, {" one two ", "  three  "}},
        {notify, 42, 1, {std::string("Please notify Alice").append(23, ' ')}},
        {notify,
         42,
         2,
         {std::string("Please notify Alice").append(23, ' '),
          std::string("XXXXX0").append(36, ' ')}},
        {"", 3, 1, {"   "}},
    };
    for (const Case& c : cases) {
        AppOnMemory t;
        auto dialog = std::make_unique<TDialog>(TRect(0, 0, 60, 9), "Text");
        dialog->insert(new TStaticText(TRect(3, 2, 3 + c.width, 2 + c.height), c.text));
        t.screen
            .check([&](const MemoryBackend&) {
                for (int y = 0; y < c.height; ++y)
                    EXPECT_EQ(t.dialogCells(3, 2 + y, c.width), c.rows[static_cast<size_t>(y)])
                        << "text \"" << c.text << "\" width " << c.width << " row " << y;
                // Nothing below the view.
                EXPECT_EQ(t.dialogCells(3, 2 + c.height, c.width), std::string(c.width, ' '));
            })
            .key(kbEsc);
        t.run(dialog.get());
    }
}

// ---------------------------------------------------------------- memo

struct MemoDialog {
    explicit MemoDialog(int bufSize) {
        // Ten columns by two rows, small enough that the third line or an eleventh column makes
        // the memo scroll.
        dialog->insert(memo = new TMemo(TRect(2, 2, 12, 4), bufSize));
        dialog->insert(next = new TInputLine(TRect(2, 6, 12, 7), 5));
    }
    std::unique_ptr<TDialog> dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 9), "Memo");
    TMemo* memo;
    TInputLine* next;
};

TEST(Memo, EditsLinesWithCrLfEnds) {
    struct Case {
        const char* name;
        std::vector<TEvent> keys;
        const char* text;
    };
    // The buffer of 16 bytes holds text alone, with no terminator. In the limit case seven digits
    // and a line end take 9 bytes and seven more digits fill it, so the "5", the Enter and the "6"
    // are refused. In the arrow case the third Left goes from the start of "bc" to the end of the
    // line above, where d is typed.
    const Case cases[] = {
        {"Enter splits the line", {key('a'), key('b'), key(kbLeft), key(kbEnter)}, "a\r\nb"},
        {"Backspace at a line start joins",
         {key('a'), key(kbEnter), key('b'), key(kbHome), key(kbBack)},
         "ab"},
        {"Delete at a line end joins",
         {key('a'), key(kbEnter), key('b'), key(kbUp), key(kbEnd), key(kbDel)},
         "ab"},
        {"arrows move across lines",
         {key('a'), key(kbEnter), key('b'), key(kbCtrlHome), key(kbDown), key(kbRight), key('c'),
          key(kbLeft), key(kbLeft), key(kbLeft), key('d')},
         "ad\r\nbc"},
        {"the buffer limits the text (line ends count two)",
         {key('1'), key('2'), key('3'), key('4'), key('5'), key('6'), key('7'), key(kbEnter),
          key('8'), key('9'), key('0'), key('1'), key('2'), key('3'), key('4'), key('5'),
          key(kbEnter), key('6')},
         "1234567\r\n8901234"},
        {"Ins overwrites", {key('a'), key('b'), key(kbHome), key(kbIns), key('x')}, "xb"},
    };
    for (const Case& c : cases) {
        AppOnMemory t;
        MemoDialog d(16);
        for (const TEvent& e : c.keys) t.screen.event(e);
        t.screen.key(kbEsc);
        t.run(d.dialog.get());
        EXPECT_EQ(d.memo->text(), c.text) << c.name;
        EXPECT_LE(d.memo->byteCount(), 16) << c.name;
    }
}

TEST(Memo, SetTextKeepsWhatTheBufferHolds) {
    struct Case {
        const char* given;
        int bufSize;
        const char* text;
    };
    // Any line end is stored as two bytes, and the text stops at the first piece that doesn't fit.
    // With 3 bytes, "ab" leaves room for one, so the line end is dropped and the c behind it is
    // not taken either.
    const Case cases[] = {
        {"a\nb\nc", 4, "a\r\nb"},  // a lone line feed still takes two bytes
        {"ab\r\ncd", 3, "ab"},     // no room for the line end
        {"ab\rcd", 6, "ab\r\ncd"},
        {"abcdef", 4, "abcd"},
    };
    for (const Case& c : cases) {
        TMemo memo(TRect(0, 0, 10, 3), c.bufSize);
        memo.setText(c.given);
        EXPECT_EQ(memo.text(), c.text) << c.given << " in " << c.bufSize;
        // One byte more than the record, with a marker that must survive getData().
        std::vector<uint8_t> rec(memo.dataSize() + 1, 0xEE);
        memo.getData(rec.data());
        EXPECT_EQ(rec.back(), 0xEE) << "written past the record: " << c.given;
    }
}

TEST(Memo, ScrollsWithTheCursorAndTabLeavesIt) {
    AppOnMemory t;
    MemoDialog d(24);
    // The record is a length of two bytes, low byte first, and then the full 24 bytes of buffer.
    // The text has 7 + 7 + 2 = 16 bytes, 0x10, and eight zeros fill the rest. The explicit length
    // 2 keeps the zero byte in the string.
    const std::string data =
        std::string("\x10\0", 2) + "line1\r\nline2\r\nl3" + std::string(8, '\0');
    d.memo->setData(data.data());
    t.screen
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(t.dialogCells(2, 2, 10), "line1     ");
            EXPECT_EQ(t.dialogCells(2, 3, 10), "line2     ");
        })
        .key(kbCtrlEnd)
        .check([&](const MemoryBackend& s) {
            // The cursor goes to the third line, so the two rows move down by one. Its column is 2
            // + 2, behind "l3".
            EXPECT_EQ(t.dialogCells(2, 2, 10), "line2     ");
            EXPECT_EQ(t.dialogCells(2, 3, 10), "l3        ");
            EXPECT_EQ(s.cursorPos, (TPoint{4, t.rowOf(3)}));
        })
        .type("abcdefghij")  // the buffer takes eight more bytes
        .check([&](const MemoryBackend& s) {
            // 24 - 16 = 8 bytes are free, so i and j are refused. "l3abcdefgh" fills ten columns
            // and the cursor behind it needs an eleventh, so the view scrolls by one and the
            // cursor stands at 2 + 9 = 11.
            EXPECT_EQ(t.dialogCells(2, 3, 10), "3abcdefgh ");  // scrolled right
            EXPECT_EQ(s.cursorPos, (TPoint{11, t.rowOf(3)}));
        })
        .key(kbTab)
        .check([&](const MemoryBackend&) { EXPECT_TRUE(d.next->getState(sfFocused)); })
        .key(kbEsc);
    t.run(d.dialog.get());

    // Two bytes of length and 24 of text.
    uint8_t out[26];
    d.memo->getData(out);
    EXPECT_EQ(out[0] | out[1] << 8, 24);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 2), 24), "line1\r\nline2\r\nl3abcdefgh");
}

}  // namespace
