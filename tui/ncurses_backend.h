// The real terminal: ncurses draws the cells, our own decoder reads the keys and the mouse,
// and one poll waits for the terminal and for the signals (through a self-pipe).
#pragma once

#include <signal.h>

#include <array>
#include <cstdio>

#include "tui/backend.h"
#include "tui/ncurses_input.h"

struct screen;  // ncurses' SCREEN

class NcursesBackend : public ScreenBackend {
public:
    // Takes over the terminal on standard input and output (or /dev/tty when they are not
    // one), installs the signal handlers and the program's terminal restorer. Only one may
    // exist at a time. Throws std::runtime_error with a message for the user when there is no
    // usable terminal: none at all, an unknown type, or one that cannot place the cursor.
    NcursesBackend();
    ~NcursesBackend() override;
    NcursesBackend(const NcursesBackend&) = delete;
    NcursesBackend& operator=(const NcursesBackend&) = delete;

    TPoint size() const override { return size_; }
    bool hasColors() const override { return colors_; }
    void flush(const ScreenBuffer& screen) override;
    void setCursor(TPoint where, bool visible, bool insertShape) override;
    // SIGINT, SIGTERM and SIGHUP (and a terminal that went away) arrive as the command cmQuit.
    bool getEvent(TEvent& event, int timeoutMs) override;
    void requestRows(int rows) override;
    void suspend() override;
    void resume() override;
    void beep() override;

    // Leaves the terminal as the shell had it: mouse reporting off, cursor visible, main screen.
    // The destructor and platform::exitProgram call it; later calls do nothing.
    void restoreTerminal();

private:
    void release();
    void takeSignals();
    void setMouse(bool on);
    void writeTerminal(const char* bytes, size_t length);
    bool applyResize();
    void repaint();
    void readInput(short revents);
    void drawCell(int x, int y, const Cell& cell);
    void placeCursor();
    int colorPair(int fg, int bg);

    struct screen* screen_ = nullptr;
    FILE* tty_ = nullptr;  // /dev/tty when standard input or output is no terminal
    int inFd_ = 0;
    int outFd_ = 1;

    bool utf8_ = true;
    bool colors_ = false;
    bool colors16_ = false;
    bool mouse_ = false;
    std::array<short, 128> pairs_{};  // PC background * 16 + foreground -> colour pair
    int nextPair_ = 1;
    std::array<bool, 256> narrowOnly_{};  // glyphs the locale cannot show in one column

    TPoint size_;
    ScreenBuffer shown_;
    bool shownValid_ = false;
    TPoint cursorAt_;
    int cursorShape_ = 1;  // wanted: 0 hidden, 1 normal, 2 block
    int shownShape_ = -1;  // what the terminal has

    TerminalInputDecoder decoder_;
    int escDelayMs_ = 25;
    int64_t lastInputMs_ = 0;
    bool ttyGone_ = false;

    std::array<struct sigaction, 6> oldActions_{};
    bool handlersInstalled_ = false;
    bool pendingQuit_ = false;
    bool pendingResize_ = false;
    bool suspended_ = false;
    bool restored_ = false;
};
