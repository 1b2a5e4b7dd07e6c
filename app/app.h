// The application: menu bar, status line with hints, the desktop with the information panel
// and clock, and the dispatch of the program's commands.
#pragma once

#include "tui/menu.h"
#include "tui/program.h"
#include "tui/status_line.h"

class TReadMeWindow;

class TBettingApp : public TApplication {
public:
    // Creates the shared lists, the panel and the clock, then runs the first login.
    explicit TBettingApp(ScreenBackend* aBackend);
    ~TBettingApp() override;

    void handleEvent(TEvent& event) override;
    void idle() override;

    static TMenuBar* initMenuBar(TRect r);
    static TStatusLine* initStatusLine(TRect r);

    // The window opened by Help / File (F1), nullptr while none is open.
    TReadMeWindow* readMeWindow = nullptr;

private:
    void dispatch(uint16_t command);
    void openReadMe();
    void closeReadMeOnKey(TEvent& event);
    void switchVideoMode();
    void runDosShell();
    void showAbout();
};

// The status line whose hint names what the highlighted menu item (or the focused view) does.
class THintStatusLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    const char* hint(uint16_t aHelpCtx) override;

    // True while this station waits more than a second for another station's lock; the hint
    // place then says so.
    bool waiting = false;
};
