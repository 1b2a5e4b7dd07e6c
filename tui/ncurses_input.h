// Turns the bytes a terminal sends into framework events: UTF-8 characters (as CP437),
// control keys, escape sequences of the xterm, VT and Linux console families, terminfo key
// strings, and SGR or X10 mouse reports. Pure: no terminal and no clock of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/events.h"

struct DecodedInput {
    // False for a character with no CP437 form: refused with a beep, no event.
    bool accepted = true;
    TEvent event;
};

class TerminalInputDecoder {
public:
    static constexpr int kDoubleClickMs = 400;
    static constexpr int kAutoDelayMs = 400;   // first evMouseAuto after a press
    static constexpr int kAutoRepeatMs = 100;  // then one per interval while a button is held

    // utf8: the terminal speaks UTF-8; otherwise bytes 0x80-0xFF are ISO 8859-1 characters.
    explicit TerminalInputDecoder(bool utf8 = true) : utf8_(utf8) {}

    // A key string of the terminal (from terminfo), matched before the built-in forms.
    void addSequence(std::string_view bytes, uint16_t keyCode, uint8_t modifiers = 0);

    // Appends bytes that arrived at nowMs (any monotonic milliseconds).
    void feed(std::string_view bytes, int64_t nowMs);

    // The next complete input. An ESC or an unfinished sequence waits for more bytes unless
    // `expired` says the ESC delay has passed since the last byte: then a lone ESC is Esc and
    // ESC + a character is Alt + that character.
    std::optional<DecodedInput> next(bool expired);

    // True while the queue holds the start of a sequence that more bytes may complete.
    bool waiting() const { return pos_ < buf_.size(); }

    // Milliseconds from nowMs to the next evMouseAuto, -1 when no button is held.
    int64_t msToAutoRepeat(int64_t nowMs) const;
    // The evMouseAuto due at nowMs, if any.
    std::optional<TEvent> autoRepeat(int64_t nowMs);

private:
    enum class Status { Done, Incomplete, Skip };
    struct Parse {
        Parse() = default;
        Parse(Status s, size_t n = 0, std::optional<DecodedInput> in = std::nullopt)
            : status(s), length(n), input(std::move(in)) {}
        Status status = Status::Skip;
        size_t length = 0;  // bytes taken (Done, Skip)
        std::optional<DecodedInput> input;
    };
    struct Sequence {
        std::string bytes;
        uint16_t keyCode;
        uint8_t modifiers;
    };

    Parse parse(std::string_view s, bool expired);
    Parse parseEscape(std::string_view s, bool expired);
    Parse parseCsi(std::string_view s);
    Parse parseSs3(std::string_view s);
    Parse parseCharacter(std::string_view s, bool expired);
    Parse mouseReport(size_t length, int code, int x, int y, bool release);

    bool utf8_;
    std::vector<Sequence> sequences_;
    std::string buf_;
    size_t pos_ = 0;
    int64_t now_ = 0;

    // Mouse state for button tracking, double clicks and auto-repeat.
    uint8_t buttons_ = 0;
    TPoint mouseWhere_;
    uint8_t lastPressButton_ = 0;
    TPoint lastPressWhere_;
    int64_t lastPressMs_ = 0;
    bool lastPressWasDouble_ = false;
    int64_t nextAutoMs_ = 0;
};

// How long one poll for input may block, in poll's terms (-1: without limit). A negative
// timeoutMs waits without limit; otherwise the wait ends timeoutMs after its start, and once
// that has passed the poll only looks (0), whatever the clocks read. Either wait is cut short
// for a pending escape delay or mouse auto-repeat (escapeLeftMs, autoRepeatMs; -1: none).
int pollTimeoutMs(int timeoutMs, int64_t elapsedMs, int64_t escapeLeftMs, int64_t autoRepeatMs);
