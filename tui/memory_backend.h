// A screen backend in memory for headless tests: a fixed size (changed only by scripted
// resizes and honoured row requests), a script of events, and the screen as text and attributes.
//
// The script is consumed in order. A check point first answers "no event" once (so the
// program runs idle and shows the screen), then runs its function on the screen as shown. When
// the script is exhausted the backend feeds Esc, then cmQuit, again and again, so every modal
// loop ends; it aborts after a large number of those, as a loop that ignores both never would.
// getEvent never sleeps.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/backend.h"

class MemoryBackend : public ScreenBackend {
public:
    using Check = std::function<void(const MemoryBackend&)>;

    MemoryBackend(int width = 80, int height = 25, bool colors = true);

    // --- script
    MemoryBackend& event(const TEvent& e);
    MemoryBackend& key(uint16_t keyCode, uint8_t modifiers = 0);
    // One key press per character: \n and \r Enter, \t Tab, \x1b Esc, \b Backspace; other
    // text is UTF-8, each character given as its CP437 byte.
    MemoryBackend& type(std::string_view text);
    MemoryBackend& alt(char c);  // Alt + letter or digit
    MemoryBackend& command(uint16_t cmd);
    MemoryBackend& broadcast(uint16_t cmd);
    MemoryBackend& mouseDown(int x, int y, uint8_t buttons = mbLeftButton);
    MemoryBackend& mouseMove(int x, int y, uint8_t buttons = mbLeftButton);
    MemoryBackend& mouseUp(int x, int y);
    MemoryBackend& click(int x, int y);           // down and up
    MemoryBackend& drag(TPoint from, TPoint to);  // down, a move per cell step, up
    MemoryBackend& wheel(int x, int y, uint8_t direction);
    MemoryBackend& resize(int width, int height);
    MemoryBackend& pause();  // one "no event" answer, so idle runs
    MemoryBackend& check(Check fn);
    bool scriptDone() const { return script.empty(); }
    int fallbackCount() const { return fallbacks; }

    // --- the screen as last flushed
    std::vector<std::string> rows() const;  // UTF-8
    std::string row(int y) const;
    std::string text() const;  // the rows joined with line feeds
    uint8_t charAt(int x, int y) const { return shown.at(x, y).ch; }
    uint8_t attrAt(int x, int y) const { return shown.at(x, y).attr; }
    // Column of the first occurrence of a CP437 text on row y, -1 when absent.
    int find(int y, std::string_view cp437) const;
    const ScreenBuffer& screen() const { return shown; }

    // --- counters
    int flushes = 0;          // flush calls
    long cellsWritten = 0;    // cells that changed, over all flushes
    long lastFlushCells = 0;  // cells that changed in the last flush
    TPoint cursorPos{-1, -1};
    bool cursorVisible = false;
    bool cursorInsert = false;
    std::vector<int> rowRequests;   // requestRows calls
    bool honourRowRequests = true;  // a row request resizes the screen (and reports it)
    int suspends = 0;
    int resumes = 0;

    // --- ScreenBackend
    TPoint size() const override { return {width, height}; }
    bool hasColors() const override { return colors; }
    void flush(const ScreenBuffer& screen) override;
    void setCursor(TPoint where, bool visible, bool insertShape) override;
    bool getEvent(TEvent& event, int timeoutMs) override;
    void requestRows(int rows) override;
    void suspend() override { ++suspends; }
    void resume() override;
    void beep() override {}

private:
    struct Step {
        enum Kind { Event, Resize, Pause, CheckPoint } kind = Event;
        TEvent ev;
        TPoint newSize;
        Check fn;
    };
    MemoryBackend& push(Step s);
    TEvent mouse(uint16_t what, int x, int y, uint8_t buttons);

    int width;
    int height;
    bool colors;
    ScreenBuffer shown;
    std::deque<Step> script;
    bool checkIdled = false;
    int fallbacks = 0;
};
