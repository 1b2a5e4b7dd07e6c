/*
 * Decodes a queue of raw terminal bytes into key and mouse events, one input per call. feed()
 * appends bytes with their arrival time, and next() parses from the read position: an ESC goes to
 * the registered sequences, then to the CSI or SS3 parser, then to Alt plus a character, while
 * other bytes go to the character parser. Each parser answers Done, Skip or Incomplete with the
 * number of bytes taken, and only next() moves the position. Mouse reports also update the held
 * buttons, pointer cell and press times that double clicks and auto-repeat work from. The caller
 * drains next() after each feed(), and passes expired once the ESC delay is over.
 */
#include "tui/ncurses_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/cp437.h"

namespace {

constexpr char kEsc = '\x1B';
constexpr size_t kMaxSequence = 32;  // longer escape sequences are garbage and dropped

DecodedInput keyInput(uint16_t code, uint8_t ch = 0, uint8_t modifiers = 0) {
    return {true, TEvent::key(code, ch, modifiers)};
}

// Differs from a Skip result: next() hands a refusal to the caller, which can then react to it,
// while skipped bytes vanish silently.
DecodedInput refused() {
    return {false, TEvent{}};
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint8_t xtermModifiers(int param) {
    // A missing parameter arrives as -1 and counts as no modifiers. Parameter 6 gives bits 5,
    // which is Shift plus Ctrl.
    const int bits = std::max(param - 1, 0);
    uint8_t m = 0;
    if (bits & 1) m |= kmShift;
    if (bits & (2 | 8)) m |= kmAlt;
    if (bits & 4) m |= kmCtrl;
    return m;
}

// A function or cursor key with modifiers, as the framework names the combination.
DecodedInput modifiedKey(uint16_t key, uint8_t mods) {
    // The offset from kbF1 is added to the base of the modified range, so all four ranges must run
    // from F1 to F12 without gaps. With several modifiers held, Ctrl picks the code before Alt and
    // Alt before Shift, but the modifiers field still carries all of them.
    if (key >= kbF1 && key <= kbF12) {
        const uint16_t n = key - kbF1;
        if (mods & kmCtrl) return keyInput(kbCtrlF1 + n, 0, mods);
        if (mods & kmAlt) return keyInput(kbAltF1 + n, 0, mods);
        if (mods & kmShift) return keyInput(kbShiftF1 + n, 0, mods);
        return keyInput(key);
    }
    static constexpr std::pair<uint16_t, uint16_t> kCtrlForms[] = {
        {kbLeft, kbCtrlLeft}, {kbRight, kbCtrlRight}, {kbUp, kbCtrlUp},
        {kbDown, kbCtrlDown}, {kbPgUp, kbCtrlPgUp},   {kbPgDn, kbCtrlPgDn},
        {kbHome, kbCtrlHome}, {kbEnd, kbCtrlEnd},     {kbDel, kbCtrlDel}};
    static constexpr std::pair<uint16_t, uint16_t> kShiftForms[] = {{kbIns, kbShiftIns},
                                                                    {kbDel, kbShiftDel}};
    const auto replace = [&key](const auto& forms) {
        for (const auto& [plain, modified] : forms) {
            if (key == plain) {
                key = modified;
                return;
            }
        }
    };
    // Ctrl wins over Shift here too: Ctrl-Shift-Del becomes kbCtrlDel with both flags set. A key
    // with no form of its own, such as Shift-Left, keeps its plain code, and only the modifiers
    // tell it apart.
    if (mods & kmCtrl) {
        replace(kCtrlForms);
    } else if (mods & kmShift) {
        replace(kShiftForms);
    }
    return keyInput(key, 0, mods);
}

// Final letters shared by CSI and SS3: cursor keys, Home/End and F1-F4.
uint16_t letterKey(char c) {
    static constexpr std::pair<char, uint16_t> kLetters[] = {
        {'A', kbUp},  {'B', kbDown}, {'C', kbRight}, {'D', kbLeft}, {'H', kbHome},
        {'F', kbEnd}, {'P', kbF1},   {'Q', kbF2},    {'R', kbF3},   {'S', kbF4}};
    for (const auto& [letter, key] : kLetters) {
        if (c == letter) return key;
    }
    return kbNoKey;
}

// The VT220 number of "CSI n ~" (0 is none).
uint16_t tildeKey(int n) {
    static constexpr uint16_t kKeys[25] = {
        0,    kbHome, kbIns, kbDel, kbEnd, kbPgUp, kbPgDn, kbHome, kbEnd, 0, 0,     kbF1, kbF2,
        kbF3, kbF4,   kbF5,  0,     kbF6,  kbF7,   kbF8,   kbF9,   kbF10, 0, kbF11, kbF12};
    // Numbers outside the table, including the -1 of an absent parameter, give no key, as do the
    // zero gaps inside it.
    return n >= 0 && n < 25 ? kKeys[n] : uint16_t{kbNoKey};
}

// Numbers separated by ';' (empty ones read as -1).
std::vector<int> parameters(std::string_view s) {
    // Starting with one -1 means the result is never empty, so callers may read p[0] and p.back()
    // unchecked. "1;5" gives {1, 5}, and ";5" gives {-1, 5}.
    std::vector<int> out{-1};
    for (char c : s) {
        if (c == ';') {
            out.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& v = out.back();
            // The cap is applied at each digit, so the largest intermediate value is 1000009 and a
            // long run of digits cannot overflow int.
            v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 100000);
        }
    }
    return out;
}

// A plain character or control key typed without modifiers.
DecodedInput asciiKey(unsigned char b) {
    switch (b) {
        case '\r':
        // A line feed is an Enter typed before the terminal left line mode (which turned it
        // into a line feed), or Ctrl-J, which has no use of its own.
        case '\n':
            return keyInput(kbEnter, '\r');
        case '\t':
            return keyInput(kbTab, '\t');
        case 0x7F:
        case 0x08:
            return keyInput(kbBack, 0x08);
        case 0x1B:
            return keyInput(kbEsc, 0x1B);
        default:
            break;
    }
    // The remaining control bytes serve as their own key codes: Ctrl-A arrives as 1 and is
    // reported as code 1 with kmCtrl.
    if (b < 0x20) return keyInput(b, b, kmCtrl);
    return keyInput(b, b);
}

DecodedInput unicodeKey(char32_t c) {
    const int b = unicodeToCp437(c);
    // Glyphs of the control bytes would read as control keys: they are not typed characters.
    if (b < 0x20) return refused();
    return keyInput(static_cast<uint16_t>(b), static_cast<uint8_t>(b));
}

}  // namespace

// Give the plain key code together with its modifiers, because modifiedKey() later turns the pair
// into the combined code. The bytes are copied, so the caller's string need not outlive the call.
// If the same bytes are added twice, the first entry wins.
void TerminalInputDecoder::addSequence(std::string_view bytes, uint16_t keyCode,
                                       uint8_t modifiers) {
    if (bytes.size() < 2 || bytes[0] != kEsc) return;  // single bytes decode by themselves
    sequences_.push_back({std::string(bytes), keyCode, modifiers});
}

void TerminalInputDecoder::feed(std::string_view bytes, int64_t nowMs) {
    // Consumed bytes are dropped only here, and an unfinished sequence stays at the front so that
    // the new bytes continue it.
    buf_.erase(0, pos_);
    pos_ = 0;
    buf_.append(bytes);
    // One time stands for the whole batch: every press decoded before the next feed() is dated
    // with it for double clicks and auto-repeat.
    now_ = nowMs;
}

std::optional<DecodedInput> TerminalInputDecoder::next(bool expired) {
    while (pos_ < buf_.size()) {
        Parse p = parse(std::string_view(buf_).substr(pos_), expired);
        // The position stays where it is, so the next call parses the sequence again from its
        // first byte. This happens only while expired is false, since every parse path then
        // settles on Done or Skip.
        if (p.status == Status::Incomplete) return std::nullopt;
        // Taking at least one byte guarantees that the loop ends even if a parser reports a length
        // of zero.
        pos_ += std::max<size_t>(p.length, 1);
        if (p.status == Status::Done && p.input) return p.input;
    }
    return std::nullopt;
}

TerminalInputDecoder::Parse TerminalInputDecoder::parse(std::string_view s, bool expired) {
    if (s[0] == kEsc) return parseEscape(s, expired);
    return parseCharacter(s, expired);
}

TerminalInputDecoder::Parse TerminalInputDecoder::parseEscape(std::string_view s, bool expired) {
    const Sequence* match = nullptr;
    bool prefix = false;
    for (const auto& seq : sequences_) {
        if (s.starts_with(seq.bytes)) {
            // The longest complete match wins, whatever order the sequences were added in.
            if (!match || seq.bytes.size() > match->bytes.size()) match = &seq;
        } else if (std::string_view(seq.bytes).starts_with(s)) {
            prefix = true;
        }
    }
    if (match) {
        return {Status::Done, match->bytes.size(), modifiedKey(match->keyCode, match->modifiers)};
    }

    if (s.size() == 1) {
        if (!expired) return {Status::Incomplete};
        return {Status::Done, 1, keyInput(kbEsc, 0x1B)};
    }
    // A second ESC begins an input of its own, so ESC ESC [ A is read as Esc followed by Up.
    if (s[1] == kEsc) return {Status::Done, 1, keyInput(kbEsc, 0x1B)};

    Parse p;
    if (s[1] == '[') {
        p = parseCsi(s);
    } else if (s[1] == 'O') {
        p = parseSs3(s);
    } else if (prefix && !expired) {
        return {Status::Incomplete};
    } else {
        // The length stays 0, which separates this case from a sequence that parseCsi() or
        // parseSs3() recognised and dropped, where the length is above 0.
        p.status = Status::Skip;  // Alt + a character, below
    }
    if (p.status == Status::Incomplete && !expired) return p;
    if (p.status == Status::Done || (p.status == Status::Skip && p.length > 0)) return p;
    // The sequence never completed: Esc, unless only one byte followed it (Alt + that byte).
    if (p.status == Status::Incomplete && s.size() > 2) {
        // Only the ESC is taken, and the bytes after it are then read as typed characters. ESC [ 1
        // left unfinished becomes Esc, '[' and '1', whereas ESC [ alone goes on below to become
        // Alt-[.
        return {Status::Done, 1, keyInput(kbEsc, 0x1B)};
    }

    // Alt + the character after the ESC.
    Parse c = parseCharacter(s.substr(1), expired);
    // A UTF-8 character cut short after the ESC keeps the ESC queued as well, so Alt is not lost
    // when the rest arrives.
    if (c.status == Status::Incomplete) return c;
    c.length += 1;
    if (c.input && c.input->accepted) {
        TEvent& e = c.input->event;
        const uint16_t k = e.keyDown.keyCode;
        // Letters and digits have Alt codes of their own and carry no character. Other keys keep
        // code and character and gain only the flag, so ESC Tab is kbTab with kmAlt.
        if ((k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) {
            e = TEvent::key(altKey(static_cast<char>(k)), 0, kmAlt);
        } else {
            e.keyDown.modifiers |= kmAlt;
        }
    }
    return c;
}

TerminalInputDecoder::Parse TerminalInputDecoder::parseCsi(std::string_view s) {
    if (s.size() < 3) return {Status::Incomplete};
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };

    if (s[2] == 'M') {  // X10 mouse: ESC [ M button x y, each offset by 32
        if (s.size() < 6) return {Status::Incomplete};
        // The mask keeps the two button bits, motion (32) and wheel (64), so only a plain 3 is a
        // release. Button byte 35 gives code 3, a release, while byte 67 gives code 35, a move
        // with no button down.
        const int code = byte(3) - 32;
        return mouseReport(6, code, byte(4) - 32, byte(5) - 32, (code & 0x63) == 3);
    }
    // This has to come before the general rule, under which the second '[' would end the sequence
    // and leave the letter to be read as typed text.
    if (s[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
        if (s.size() < 4) return {Status::Incomplete};
        if (s[3] >= 'A' && s[3] <= 'E') {
            return {Status::Done, 4, keyInput(kbF1 + (s[3] - 'A'))};
        }
        return {Status::Skip, 4};
    }

    size_t i = 2;
    while (i < s.size() && byte(i) >= 0x30 && byte(i) <= 0x3F) ++i;
    const std::string_view params = s.substr(2, i - 2);
    // rxvt ends modified keys with '$' (Shift), which is otherwise an intermediate byte.
    if (i < s.size() && s[i] != '$') {
        while (i < s.size() && byte(i) >= 0x20 && byte(i) <= 0x2F) ++i;
    }
    // The bytes ran out before a final one. The length limit stops a stream that never ends its
    // sequence from holding up the queue.
    if (i >= s.size()) {
        if (i >= kMaxSequence) return {Status::Skip, i};
        return {Status::Incomplete};
    }
    const char final = s[i];
    const size_t length = i + 1;
    // The offending byte is not consumed, because it may start the next input: in ESC [ 1 ESC [ A
    // the first three bytes go and Up is still decoded.
    if (byte(i) < 0x40 && final != '$') return {Status::Skip, i};  // broken: drop the prefix
    if (byte(i) > 0x7E) return {Status::Skip, i};

    if (s[2] == '<') {  // SGR mouse: ESC [ < button ; x ; y M (press) or m (release)
        const auto p = parameters(params.substr(1));
        if ((final != 'M' && final != 'm') || p.size() != 3) return {Status::Skip, length};
        return mouseReport(length, p[0], p[1], p[2], final == 'm');
    }
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) {
        return {Status::Skip, length};  // private replies (ESC [ ? …) are not keys
    }

    const auto p = parameters(params);
    // ESC [ 1 ; 5 C gives p = {1, 5}, so the modifiers are Ctrl, the letter is kbRight and the
    // result is kbCtrlRight.
    uint8_t mods = p.size() >= 2 ? xtermModifiers(p[1]) : 0;
    if (final == 'Z') return {Status::Done, length, keyInput(kbShiftTab, 0, kmShift)};
    if (const uint16_t key = letterKey(final)) {
        return {Status::Done, length, modifiedKey(key, mods)};
    }
    // With '~' the modifiers come from the second parameter, while rxvt puts them in the final
    // byte: ESC [ 3 ^ is Ctrl-Del and ESC [ 3 $ is Shift-Del.
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        if (final == '^') mods |= kmCtrl;
        if (final == '$') mods |= kmShift;
        if (final == '@') mods |= kmCtrl | kmShift;
        if (const uint16_t key = tildeKey(p[0])) {
            return {Status::Done, length, modifiedKey(key, mods)};
        }
    }
    return {Status::Skip, length};
}

TerminalInputDecoder::Parse TerminalInputDecoder::parseSs3(std::string_view s) {
    size_t i = 2;
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    if (i >= s.size()) {
        if (i >= kMaxSequence) return {Status::Skip, i};
        return {Status::Incomplete};
    }
    const char final = s[i];
    const size_t length = i + 1;
    const auto p = parameters(s.substr(2, i - 2));
    // Taking the last number accepts both ESC O 5 P and ESC O 1 ; 5 P as Ctrl-F1. With no number
    // it is -1, meaning no modifiers.
    const uint8_t mods = xtermModifiers(p.back());

    if (const uint16_t key = letterKey(final)) {
        return {Status::Done, length, modifiedKey(key, mods)};
    }
    if (final == 'M') return {Status::Done, length, keyInput(kbEnter, '\r')};  // keypad Enter
    if (final >= 'j' && final <= 'y') {  // keypad in application mode
        static constexpr char kKeypad[] = "*+,-./0123456789";
        // The table follows the letters from 'j' to 'y', so 'p' is index 6 and gives '0'.
        const char c = kKeypad[final - 'j'];
        return {Status::Done, length, keyInput(c, c)};
    }
    if (final >= 'a' && final <= 'd') {  // rxvt Ctrl + cursor keys
        static constexpr uint16_t kCtrl[] = {kbCtrlUp, kbCtrlDown, kbCtrlRight, kbCtrlLeft};
        return {Status::Done, length, keyInput(kCtrl[final - 'a'], 0, kmCtrl)};
    }
    return {Status::Skip, length};
}

TerminalInputDecoder::Parse TerminalInputDecoder::parseCharacter(std::string_view s, bool expired) {
    const auto lead = static_cast<unsigned char>(s[0]);
    if (lead == 0) return {Status::Skip, 1};  // Ctrl-Space: no key of ours
    if (lead < 0x80) return {Status::Done, 1, asciiKey(lead)};
    // ISO 8859-1 matches the first 256 Unicode code points, so the byte is already the code point.
    if (!utf8_) return {Status::Done, 1, unicodeKey(lead)};

    size_t need;
    char32_t c;
    // The lead byte gives the length and the top bits. C3 A9 starts with c = 3, and the loop makes
    // it 3 << 6 | 0x29 = 0xE9. Continuation bytes and leads that could only begin an overlong form
    // are refused singly.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4, c = lead & 0x07;
    } else {
        return {Status::Done, 1, refused()};
    }
    for (size_t i = 1; i < need; ++i) {
        if (i >= s.size()) {
            if (expired) return {Status::Done, i, refused()};
            return {Status::Incomplete};
        }
        const auto b = static_cast<unsigned char>(s[i]);
        // Only the bytes before the bad one are taken, so E2 followed by 'A' is one refusal and
        // then a normal 'A'.
        if ((b & 0xC0) != 0x80) return {Status::Done, i, refused()};
        c = c << 6 | (b & 0x3F);
    }
    // Indexed by length, this is the smallest code point that needs that many bytes. E0 80 80
    // decodes to 0, below 0x800, and is refused as overlong, as are surrogate halves.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast[need] || (c >= 0xD800 && c <= 0xDFFF)) return {Status::Done, need, refused()};
    return {Status::Done, need, unicodeKey(c)};
}

TerminalInputDecoder::Parse TerminalInputDecoder::mouseReport(size_t length, int code, int x, int y,
                                                              bool release) {
    // An empty SGR field arrives as -1 and fails here. Reports count cells from 1 and events from
    // 0, so column 10, row 5 becomes {9, 4}.
    if (code < 0 || x < 1 || y < 1) return {Status::Skip, length};
    const TPoint where{x - 1, y - 1};
    // Moves are stored too, so auto-repeat events follow the pointer while a button is held.
    mouseWhere_ = where;
    TEvent e;
    e.mouse.where = where;

    // Wheel and motion are tested before the button bits, which in those reports must not change
    // which buttons count as held.
    if (code & 64) {  // wheel: 64 up, 65 down; 66 and 67 are sideways
        if ((code & 3) > 1) return {Status::Skip, length};
        e.what = evMouseWheel;
        e.mouse.wheel = (code & 3) == 0 ? mwUp : mwDown;
        e.mouse.buttons = buttons_;
        return {Status::Done, length, DecodedInput{true, e}};
    }
    if (code & 32) {
        e.what = evMouseMove;
        e.mouse.buttons = buttons_;
        return {Status::Done, length, DecodedInput{true, e}};
    }

    static constexpr uint8_t kButtons[] = {mbLeftButton, mbMiddleButton, mbRightButton, 0};
    const uint8_t button = kButtons[code & 3];
    if (release) {
        // X10 releases do not say which button: all are up.
        buttons_ = button ? static_cast<uint8_t>(buttons_ & ~button) : 0;
        e.what = evMouseUp;
        e.mouse.buttons = buttons_;
        return {Status::Done, length, DecodedInput{true, e}};
    }
    if (!button) return {Status::Skip, length};

    // The last condition keeps a third quick click from pairing with the second: presses in one
    // cell at 1000, 1300 and 1500 ms are single, double, single.
    const bool twice = button == lastPressButton_ && where == lastPressWhere_ &&
                       now_ - lastPressMs_ <= kDoubleClickMs && !lastPressWasDouble_;
    lastPressButton_ = button;
    lastPressWhere_ = where;
    lastPressMs_ = now_;
    lastPressWasDouble_ = twice;
    buttons_ |= button;
    nextAutoMs_ = now_ + kAutoDelayMs;

    e.what = evMouseDown;
    e.mouse.buttons = buttons_;
    e.mouse.doubleClick = twice;
    return {Status::Done, length, DecodedInput{true, e}};
}

int64_t TerminalInputDecoder::msToAutoRepeat(int64_t nowMs) const {
    if (!buttons_) return -1;
    return std::max<int64_t>(nextAutoMs_ - nowMs, 0);
}

std::optional<TEvent> TerminalInputDecoder::autoRepeat(int64_t nowMs) {
    if (!buttons_ || nowMs < nextAutoMs_) return std::nullopt;
    // Counting from nowMs rather than from the missed due time means a late caller gets one event,
    // not a burst: due at 1400 but asked at 1750, the next is due at 1850.
    nextAutoMs_ = nowMs + kAutoRepeatMs;
    TEvent e;
    e.what = evMouseAuto;
    e.mouse.where = mouseWhere_;
    e.mouse.buttons = buttons_;
    return e;
}

int pollTimeoutMs(int timeoutMs, int64_t elapsedMs, int64_t escapeLeftMs, int64_t autoRepeatMs) {
    // "No limit" is kept apart from every computed wait, which is never negative.
    std::optional<int64_t> wait;
    if (timeoutMs >= 0) wait = std::max<int64_t>(timeoutMs - elapsedMs, 0);
    for (int64_t limit : {escapeLeftMs, autoRepeatMs}) {
        // The shortest limit wins: a timeout of 500 with 200 elapsed leaves 300, and an escape
        // delay with 50 left cuts it to 50.
        if (limit >= 0 && (!wait || limit < *wait)) wait = limit;
    }
    return wait ? static_cast<int>(std::min<int64_t>(*wait, INT32_MAX)) : -1;
}
