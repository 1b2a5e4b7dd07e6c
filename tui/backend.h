// The screen backend: the only thing between the views and a terminal (or a test's memory).
// Views draw into a ScreenBuffer; the backend shows it and supplies events.
#pragma once

#include <cstdint>
#include <vector>

#include "tui/events.h"

// One character cell: a code page 437 byte and a PC text attribute (background << 4 | fg).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenBuffer {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;  // row-major, width * height

    void resize(int w, int h) {
        width = w, height = h;
        cells.assign(static_cast<size_t>(w) * h, Cell{});
    }
    Cell& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const Cell& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;

    // Current size in cells; changes only when the backend reports cmScreenChanged.
    virtual TPoint size() const = 0;
    // False for terminals without colours (and with NO_COLOR set): the monochrome look is used.
    virtual bool hasColors() const = 0;
    // Shows the buffer; writes only the cells that differ from what is already shown.
    virtual void flush(const ScreenBuffer& screen) = 0;
    virtual void setCursor(TPoint where, bool visible, bool insertShape) = 0;
    // Waits at most timeoutMs (negative: without limit) for the next event; false when none came.
    // A size change arrives as the broadcast cmScreenChanged after size() has taken the new size.
    virtual bool getEvent(TEvent& event, int timeoutMs) = 0;
    // Asks the terminal to take this many rows (the 25/50-line toggle); it may refuse.
    virtual void requestRows(int rows) = 0;
    // Hands the terminal to a child program and takes it back afterwards.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void beep() = 0;
};
