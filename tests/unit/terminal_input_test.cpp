/*
 * Feeds raw terminal bytes to TerminalInputDecoder and compares the key and mouse events it
 * returns. The helpers keysOf and mouseOf pass the bytes to feed, then call next until it is empty
 * and flatten the events into Key and Mouse values that compare and print. Time is passed in as
 * milliseconds, so delays and double clicks are tested without sleeping. The argument of next
 * tells the decoder whether the ESC delay has run out, which decides between a lone Esc and the
 * start of a sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/ncurses_input.h"

namespace {

struct Key {
    uint16_t code;
    uint8_t ch;
    uint8_t mods;
    friend bool operator==(const Key&, const Key&) = default;
};

std::ostream& operator<<(std::ostream& os, const Key& k) {
    return os << std::hex << "{0x" << k.code << ", 0x" << int(k.ch) << ", 0x" << int(k.mods) << "}"
              << std::dec;
}

std::string printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B)
            out += "\\e";
        else if (c < 0x20 || c >= 0x7F)
            out += "\\x" + std::to_string(c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Every key the bytes decode to, once the ESC delay has passed.
std::vector<Key> keysOf(TerminalInputDecoder& d, const std::string& bytes) {
    d.feed(bytes, 0);
    std::vector<Key> keys;
    // next(true) treats the ESC delay as over, so an unfinished sequence is broken up into keys
    // instead of being kept back.
    while (auto in = d.next(true)) {
        if (!in->accepted)
            keys.push_back({0xFFFF, 0, 0});
        else
            keys.push_back({in->event.keyDown.keyCode, in->event.keyDown.charCode,
                            in->event.keyDown.modifiers});
    }
    return keys;
}

constexpr Key kRefused{0xFFFF, 0, 0};

// In sequences such as ESC [ 15 ; 5 ~ the second number is 1 plus a bit mask of Shift 1, Alt 2 and
// Ctrl 4. Here 5 - 1 = 4 means Ctrl and 15 is F5, hence kbCtrlF1 + 4.
TEST(TerminalInput, DecodesKeys) {
    const struct {
        // Some literals are split in two because a hex escape takes in the hex digits after it:
        // \xC3a would be one escape.
        std::string bytes;
        // A valid character without a CP437 form is refused once, however many bytes it has, and
        // decoding goes on after it. The overlong C0 80 is refused byte by byte, and a cut
        // sequence does not swallow the a that follows.
        std::vector<Key> keys;
    } cases[] = {
        {"a", {{'a', 'a', 0}}},
        {"Z~", {{'Z', 'Z', 0}, {'~', '~', 0}}},
        {"\xC3\xA9", {{0x82, 0x82, 0}}},      // é
        {"\xE2\x95\x94", {{0xC9, 0xC9, 0}}},  // ╔
        {"\xE2\x82\xAC", {kRefused}},         // € has no CP437 form
        {"\xE2\x98\xBA", {kRefused}},         // ☺ would read as Ctrl-A
        {"\xF0\x9F\x98\x80x", {kRefused, {'x', 'x', 0}}},
        {"\xFF"
         "a",
         {kRefused, {'a', 'a', 0}}},  // not UTF-8
        {"\xC3"
         "a",
         {kRefused, {'a', 'a', 0}}},         // cut short
        {"\xC0\x80", {kRefused, kRefused}},  // overlong
        {"\r", {{kbEnter, '\r', 0}}},
        // An Enter typed ahead of the program, which the terminal still in line mode turned
        // into a line feed, and Ctrl-J.
        {"\n", {{kbEnter, '\r', 0}}},
        {"\t", {{kbTab, '\t', 0}}},
        {"\x7F", {{kbBack, 8, 0}}},
        {"\x08", {{kbBack, 8, 0}}},
        {"\x01", {{kbCtrlA, 1, kmCtrl}}},
        {"\x1A", {{kbCtrlZ, 26, kmCtrl}}},
        {"\x1B", {{kbEsc, 27, 0}}},
        {"\x1B\x1B", {{kbEsc, 27, 0}, {kbEsc, 27, 0}}},
        {"\x1Bx", {{kbAltX, 0, kmAlt}}},
        {"\x1BX", {{kbAltX, 0, kmAlt}}},
        {"\x1B"
         "5",
         {{kbAltBase + '5', 0, kmAlt}}},
        {"\x1B[", {{'[', '[', kmAlt}}},            // Alt-[ once nothing follows
        {"\x1BO", {{kbAltBase + 'O', 0, kmAlt}}},  // Alt-Shift-O
        {"\x1B[1;", {{kbEsc, 27, 0}, {'[', '[', 0}, {'1', '1', 0}, {';', ';', 0}}},
        {"\x1B\x7F", {{kbBack, 8, kmAlt}}},
        {"\x1BOP", {{kbF1, 0, 0}}},
        {"\x1BOS", {{kbF4, 0, 0}}},
        {"\x1B[11~", {{kbF1, 0, 0}}},
        {"\x1B[15~", {{kbF5, 0, 0}}},
        {"\x1B[17~", {{kbF6, 0, 0}}},
        {"\x1B[21~", {{kbF10, 0, 0}}},
        {"\x1B[24~", {{kbF12, 0, 0}}},
        {"\x1B[[A", {{kbF1, 0, 0}}},
        {"\x1B[1;2P", {{kbShiftF1, 0, kmShift}}},
        {"\x1B[15;5~", {{kbCtrlF1 + 4, 0, kmCtrl}}},
        {"\x1B[24;3~", {{kbAltF1 + 11, 0, kmAlt}}},
        {"\x1BO5P", {{kbCtrlF1, 0, kmCtrl}}},
        {"\x1B[A\x1BOB", {{kbUp, 0, 0}, {kbDown, 0, 0}}},
        {"\x1B[C\x1B[D", {{kbRight, 0, 0}, {kbLeft, 0, 0}}},
        {"\x1B[H\x1B[F\x1BOH\x1B[1~\x1B[4~",
         {{kbHome, 0, 0}, {kbEnd, 0, 0}, {kbHome, 0, 0}, {kbHome, 0, 0}, {kbEnd, 0, 0}}},
        {"\x1B[5~\x1B[6~\x1B[2~\x1B[3~",
         {{kbPgUp, 0, 0}, {kbPgDn, 0, 0}, {kbIns, 0, 0}, {kbDel, 0, 0}}},
        {"\x1B[1;5D\x1B[1;5C", {{kbCtrlLeft, 0, kmCtrl}, {kbCtrlRight, 0, kmCtrl}}},
        {"\x1B[5;5~\x1B[1;5H\x1B[3;5~",
         {{kbCtrlPgUp, 0, kmCtrl}, {kbCtrlHome, 0, kmCtrl}, {kbCtrlDel, 0, kmCtrl}}},
        {"\x1B[2;2~\x1B[3;2~", {{kbShiftIns, 0, kmShift}, {kbShiftDel, 0, kmShift}}},
        {"\x1B[1;3A", {{kbUp, 0, kmAlt}}},
        {"\x1B[5^\x1BOd", {{kbCtrlPgUp, 0, kmCtrl}, {kbCtrlLeft, 0, kmCtrl}}},  // rxvt
        {"\x1B[Z", {{kbShiftTab, 0, kmShift}}},
        {"\x1BOM\x1BOk", {{kbEnter, '\r', 0}, {'+', '+', 0}}},
        {"\x1B[?1;2cq", {{'q', 'q', 0}}},  // a terminal's reply is no key
        {"\x1B[99~q", {{'q', 'q', 0}}},
    };
    for (const auto& c : cases) {
        TerminalInputDecoder d;
        EXPECT_EQ(keysOf(d, c.bytes), c.keys) << printable(c.bytes);
    }
}

TEST(TerminalInput, EscapeWaitsForTheDelay) {
    TerminalInputDecoder d;
    d.feed("\x1B", 0);
    EXPECT_FALSE(d.next(false));
    EXPECT_TRUE(d.waiting());
    d.feed("[1;5", 5);  // a sequence arriving in pieces
    EXPECT_FALSE(d.next(false));
    // The D completes ESC [ 1 ; 5 D, which is Ctrl-Left; q follows as a plain key, and the last
    // ESC is held back until next(true) ends the delay.
    d.feed("Dq\x1B", 10);
    auto k = d.next(false);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->event.keyDown.keyCode, kbCtrlLeft);
    EXPECT_EQ(d.next(false)->event.keyDown.keyCode, 'q');
    EXPECT_FALSE(d.next(false));
    k = d.next(true);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->event.keyDown.keyCode, kbEsc);
    EXPECT_FALSE(d.waiting());

    d.feed("\xE2\x95", 20);  // UTF-8 cut between reads
    EXPECT_FALSE(d.next(false));
    d.feed("\x90", 21);
    EXPECT_EQ(d.next(false)->event.keyDown.charCode, 0xCD);  // ═
}

TEST(TerminalInput, TerminfoSequencesComeFirst) {
    TerminalInputDecoder d;
    d.addSequence("\x1B[7$", kbHome, kmShift);
    // ESC Z would otherwise be Alt-Z. Once this sequence is added, ESC Z is also its beginning and
    // has to wait for the delay.
    d.addSequence("\x1BZz", kbF12);
    EXPECT_EQ(keysOf(d, "\x1B[7$\x1BZz"), (std::vector<Key>{{kbHome, 0, kmShift}, {kbF12, 0, 0}}));
    d.feed("\x1BZ", 0);
    EXPECT_FALSE(d.next(false));  // a prefix of a terminfo key waits
    EXPECT_EQ(d.next(true)->event.keyDown.keyCode, kbAltBase + 'Z');
}

TEST(TerminalInput, EightBitLocaleReadsLatin1) {
    TerminalInputDecoder d(false);
    // E9 is é in Latin-1 and 0x82 in CP437; A4 is the currency sign, which CP437 lacks.
    EXPECT_EQ(keysOf(d, "\xE9\xA4"), (std::vector<Key>{{0x82, 0x82, 0}, kRefused}));
}

struct Mouse {
    uint16_t what;
    int x, y;
    uint8_t buttons;
    uint8_t wheel;
    bool twice;
    friend bool operator==(const Mouse&, const Mouse&) = default;
};

std::ostream& operator<<(std::ostream& os, const Mouse& m) {
    return os << "{what " << m.what << " at " << m.x << "," << m.y << " buttons " << int(m.buttons)
              << " wheel " << int(m.wheel) << (m.twice ? " double}" : "}");
}

// The arrival time now decides about double clicks. next(false) is enough because complete mouse
// reports do not wait for the ESC delay.
std::vector<Mouse> mouseOf(TerminalInputDecoder& d, const std::string& bytes, int64_t now) {
    d.feed(bytes, now);
    std::vector<Mouse> out;
    while (auto in = d.next(false)) {
        const auto& m = in->event.mouse;
        out.push_back({in->event.what, m.where.x, m.where.y, m.buttons, m.wheel, m.doubleClick});
    }
    return out;
}

TEST(TerminalInput, SgrMouseReports) {
    TerminalInputDecoder d;
    // SGR reports count cells from 1 and events from 0, so 11;6 becomes 10,5. A final M is a press
    // and m a release, and adding 32 to the button code marks motion with the button held.
    EXPECT_EQ(mouseOf(d, "\x1B[<0;11;6M\x1B[<32;12;6M\x1B[<0;12;6m", 0),
              (std::vector<Mouse>{{evMouseDown, 10, 5, mbLeftButton, 0, false},
                                  {evMouseMove, 11, 5, mbLeftButton, 0, false},
                                  {evMouseUp, 11, 5, 0, 0, false}}));
    // A second press at the same place soon after is a double click; a third is not.
    EXPECT_EQ(mouseOf(d, "\x1B[<0;11;6M\x1B[<0;11;6m", 100),
              (std::vector<Mouse>{{evMouseDown, 10, 5, mbLeftButton, 0, true},
                                  {evMouseUp, 10, 5, 0, 0, false}}));
    // The press at 100 ended a pair, so the one at 200 starts a new pair and the one at 300
    // completes it. The press at 2000 comes too late, and the one at 2100 is a column further
    // right.
    EXPECT_FALSE(mouseOf(d, "\x1B[<0;11;6M\x1B[<0;11;6m", 200)[0].twice);
    EXPECT_TRUE(mouseOf(d, "\x1B[<0;11;6M\x1B[<0;11;6m", 300)[0].twice);
    EXPECT_FALSE(mouseOf(d, "\x1B[<0;11;6M\x1B[<0;11;6m", 2000)[0].twice);
    EXPECT_FALSE(mouseOf(d, "\x1B[<0;12;6M\x1B[<0;12;6m", 2100)[0].twice);
    EXPECT_EQ(mouseOf(d, "\x1B[<2;1;1M\x1B[<64;3;4M\x1B[<65;3;4M\x1B[<2;1;1m", 3000),
              (std::vector<Mouse>{{evMouseDown, 0, 0, mbRightButton, 0, false},
                                  {evMouseWheel, 2, 3, mbRightButton, mwUp, false},
                                  {evMouseWheel, 2, 3, mbRightButton, mwDown, false},
                                  {evMouseUp, 0, 0, 0, 0, false}}));
}

TEST(TerminalInput, X10MouseReports) {
    // In the third report below, a is 97, so code 65, wheel down; % and & are 37 and 38, so column
    // 5 and row 6, or 4,5 counted from 0.
    TerminalInputDecoder d;
    // Button codes and coordinates are offset by 32; release (3) names no button.
    EXPECT_EQ(mouseOf(d, "\x1B[M !!\x1B[M#!!\x1B[Ma%&", 0),
              (std::vector<Mouse>{{evMouseDown, 0, 0, mbLeftButton, 0, false},
                                  {evMouseUp, 0, 0, 0, 0, false},
                                  {evMouseWheel, 4, 5, 0, mwDown, false}}));
}

TEST(TerminalInput, HeldButtonRepeatsAutoEvents) {
    TerminalInputDecoder d;
    EXPECT_EQ(d.msToAutoRepeat(0), -1);
    mouseOf(d, "\x1B[<0;5;5M", 1000);
    EXPECT_EQ(d.msToAutoRepeat(1000), TerminalInputDecoder::kAutoDelayMs);
    EXPECT_FALSE(d.autoRepeat(1100));
    auto e = d.autoRepeat(1000 + TerminalInputDecoder::kAutoDelayMs);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->what, evMouseAuto);
    EXPECT_EQ(e->mouse.where, (TPoint{4, 4}));
    // The first repeat comes after kAutoDelayMs, the next one after kAutoRepeatMs.
    EXPECT_EQ(d.msToAutoRepeat(1000 + TerminalInputDecoder::kAutoDelayMs),
              TerminalInputDecoder::kAutoRepeatMs);
    mouseOf(d, "\x1B[<0;5;5m", 1500);
    EXPECT_EQ(d.msToAutoRepeat(1500), -1);
    EXPECT_FALSE(d.autoRepeat(5000));
}

TEST(TerminalInput, GarbageNeverHangs) {
    TerminalInputDecoder d;
    // An overlong number, an SGR report with a field missing and an X10 report cut off after its
    // header. The calls of next(true) must use up the bytes, or the loop below would not end.
    std::string junk = "\x1B[" + std::string(100, '1') + "x\x1B[<1;2M\x1B[M";
    d.feed(junk, 0);
    int n = 0;
    while (d.next(true)) ++n;
    EXPECT_FALSE(d.waiting());
    EXPECT_GT(n, 0);
}

TEST(TerminalInput, PollTimeoutKeepsNoLimitApartFromComputedWaits) {
    // For timeoutMs, escapeLeftMs and autoRepeatMs, -1 means no limit from that side. The result
    // is the shortest wait that applies: 1000 - 200 = 800, or 25 when an ESC delay ends sooner. An
    // expired wait gives 0 and not a negative number, which poll takes as no limit.
    struct Case {
        const char* name;
        int timeoutMs;
        int64_t elapsedMs, escapeLeftMs, autoRepeatMs;
        int expected;
    } cases[] = {
        {"no limit", -1, 5, -1, -1, -1},
        {"a look only", 0, 0, -1, -1, 0},
        {"a look across a millisecond boundary", 0, 1, -1, -1, 0},
        {"a deadline long past", 200, 900, -1, -1, 0},
        {"the rest of the wait", 1000, 200, -1, -1, 800},
        {"an escape delay cuts no limit", -1, 0, 25, -1, 25},
        {"an escape delay cuts the wait", 1000, 0, 25, -1, 25},
        {"the wait ends before the escape delay", 10, 0, 25, -1, 10},
        {"a mouse repeat cuts no limit", -1, 0, -1, 100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pollTimeoutMs(c.timeoutMs, c.elapsedMs, c.escapeLeftMs, c.autoRepeatMs),
                  c.expected)
            << c.name;
    }
}

}  // namespace
