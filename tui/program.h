// TProgram and TApplication: the root view. Owns the screen buffer and draws it through the
// backend (which writes only the cells that changed), runs the event loop, holds the desktop,
// menu bar and status line, the command set, the palettes and the screen mode.
#pragma once

#include <functional>

#include "tui/group.h"

class TDeskTop;
class TMenuBar;
class TStatusLine;
class TDialog;

// Screen modes (TProgram::screenMode).
enum : uint16_t { smBW80 = 0x0002, smCO80 = 0x0003, smMono = 0x0007, smFont8x8 = 0x0100 };
// Application palettes (TProgram::appPalette).
enum : uint8_t { apColor = 0, apMonochrome = 1 };

// The factories of the three parts; each gets the rectangle its part must fill.
struct TProgInit {
    std::function<TStatusLine*(TRect)> createStatusLine;
    std::function<TMenuBar*(TRect)> createMenuBar;
    std::function<TDeskTop*(TRect)> createDeskTop;
};

class TProgram : public TGroup {
public:
    // The backend is not owned and must outlive the program. Empty factories take the
    // framework's own parts (initStatusLine, initMenuBar, initDeskTop).
    explicit TProgram(ScreenBackend* aBackend, TProgInit init = {});
    ~TProgram() override;

    // Default parts: an empty status line (F10 menu, Alt-X exit), an empty menu bar, a desktop.
    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);
    static TDeskTop* initDeskTop(TRect r);

    // Runs the event loop until cmQuit.
    virtual void run();
    // Called whenever no event is waiting (also inside modal views): updates the status line.
    virtual void idle();
    // The next event: a put-back one, else the backend's; idle() runs and the screen is shown
    // while none is waiting, then the backend is asked to wait until the next whole second.
    void getEvent(TEvent& event) override;
    void putEvent(const TEvent& event) override;
    bool eventAvail() override;
    void handleEvent(TEvent& event) override;
    void eventError(TEvent& event) override;
    const TPalette& getPalette() const override;

    // Destroys p and returns nullptr when p->valid(cmValid) is false; else p.
    TView* validView(TView* p);
    // Runs p modally on the desktop (after validView); returns the ending command (cmCancel
    // when p failed). p stays alive.
    uint16_t execView(TView* p);
    // Runs a dialog on the desktop with data in and out (out unless cancelled), then destroys
    // it; cmCancel when it failed validView.
    uint16_t executeDialog(TDialog* d, void* data);

    // Toggles 25/50 rows: shadow width 1 with smFont8x8, else 2; asks the backend for the rows
    // and lays the program out anew.
    virtual void setScreenMode(uint16_t mode);
    // Lays out the program for the backend's current size and redraws everything.
    void initScreen();
    // Redraws everything.
    void redrawAll();
    // Shows the screen buffer through the backend (which writes only what changed) and the
    // cursor of the focused view.
    void flushScreen();

    ScreenBackend* backend = nullptr;
    ScreenBuffer screen;
    uint8_t appPalette = apColor;

    static TProgram* application;
    static TDeskTop* deskTop;
    static TMenuBar* menuBar;
    static TStatusLine* statusLine;
    static uint16_t screenMode;

protected:
    bool cursorKnown = false;

private:
    void updateCursor();
    TEvent pending;
    bool pendingFresh = false;
    TPoint shownCursor{-1, -1};
    bool shownCursorVisible = true;
    bool shownCursorIns = false;
};

class TApplication : public TProgram {
public:
    explicit TApplication(ScreenBackend* aBackend, TProgInit init = {});
    // Hands the terminal to a child program and takes it back, redrawing everything.
    virtual void suspend();
    virtual void resume();
};
