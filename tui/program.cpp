/*
 * Runs the root view: it builds the desktop, status line and menu bar, feeds events to whichever
 * view is modal, and copies the screen buffer to the backend. Views draw into the buffer, and
 * nothing reaches the terminal until flushScreen(), which getEvent() calls before it polls or
 * waits. A one-event slot, pending, is shared by putEvent(), eventAvail() and getEvent(), and its
 * pendingFresh flag records whether the status line has yet to see that event. The static pointers
 * give access to the running program and its parts, and hold from construction to destruction.
 */
#include "tui/program.h"

#include <algorithm>

#include "platform/clock.h"
#include "tui/desktop.h"
#include "tui/dialog.h"
#include "tui/menu.h"
#include "tui/status_line.h"

TProgram* TProgram::application = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
uint16_t TProgram::screenMode = smCO80;

TProgram::TProgram(ScreenBackend* aBackend, TProgInit init)
    : TGroup(TRect(TPoint{0, 0}, aBackend->size())), backend(aBackend) {
    // Set before the factories run, so that they can already reach the program, its palette choice
    // and its screen buffer.
    application = this;
    theTopView = nullptr;
    curCommandSet.set();
    state = sfVisible | sfSelected | sfFocused | sfActive | sfModal | sfExposed;
    options = 0;
    bool colors = backend->hasColors();
    appPalette = colors ? apColor : apMonochrome;
    screenMode = colors ? smCO80 : smMono;
    shadowSize = {2, 1};
    shadowAttr = colors ? 0x08 : 0x07;
    screen.resize(size.x, size.y);
    buffer = &screen;

    // On an 80 by 25 screen the menu bar gets row 0, the desktop rows 1 to 23 and the status line
    // row 24. A factory may return null, which leaves that part out.
    int w = size.x, h = size.y;
    statusLine =
        (init.createStatusLine ? init.createStatusLine : initStatusLine)(TRect(0, h - 1, w, h));
    menuBar = (init.createMenuBar ? init.createMenuBar : initMenuBar)(TRect(0, 0, w, 1));
    deskTop = (init.createDeskTop ? init.createDeskTop : initDeskTop)(TRect(0, 1, w, h - 1));
    if (deskTop) insert(deskTop);
    if (statusLine) insert(statusLine);
    if (menuBar) insert(menuBar);
}

TProgram::~TProgram() {
    // Cleared before the base class destructor runs, so code called from there finds null pointers
    // rather than a half-destroyed program.
    application = nullptr;
    deskTop = nullptr;
    menuBar = nullptr;
    statusLine = nullptr;
    theTopView = nullptr;
    curCommandSet.set();
}

TStatusLine* TProgram::initStatusLine(TRect r) {
    return new TStatusLine(r, {TStatusDef(0, 0xFFFF,
                                          {TStatusItem("", kbF10, cmMenu),
                                           TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit)})});
}

TMenuBar* TProgram::initMenuBar(TRect r) {
    return new TMenuBar(r, TMenu{});
}

TDeskTop* TProgram::initDeskTop(TRect r) {
    return new TDeskTop(r);
}

const TPalette& TProgram::getPalette() const {
    // Both palettes are built once and kept, so the returned reference stays valid. appPalette is
    // read on each call, so changing it takes effect at the next lookup.
    static const TPalette color(colorAppPalette, apPaletteSize);
    static const TPalette mono(monoAppPalette, apPaletteSize);
    return appPalette == apColor ? color : mono;
}

void TProgram::run() {
    execute();
}

void TProgram::idle() {
    if (statusLine) statusLine->update();
    if (commandSetChanged) {
        // Reset before the broadcast, so a command change made by a receiver is not lost but
        // announced at the next idle().
        commandSetChanged = false;
        message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

void TProgram::getEvent(TEvent& event) {
    // Read before the slot is emptied. An event put back by a view is not fresh, which keeps the
    // status line from handling it a second time.
    bool fresh = pendingFresh;
    if (pending.what != evNothing) {
        event = pending;
        pending.what = evNothing;
        pendingFresh = false;
    } else {
        flushScreen();
        bool got = backend->getEvent(event, 0);
        while (!got) {
            idle();
            flushScreen();
            got = backend->getEvent(event, platform::clock().msToNextSecond());
        }
        fresh = true;
    }
    // The new layout is in place before the caller receives the event, which is still passed on.
    if (event.what == evBroadcast && event.message.command == cmScreenChanged) initScreen();
    // The status line sees keys and its own clicks first, also inside modal views.
    if (fresh && statusLine &&
        (event.what == evKeyDown ||
         (event.what == evMouseDown && statusLine->containsMouse(event))))
        statusLine->handleEvent(event);
}

void TProgram::putEvent(const TEvent& event) {
    // There is a single slot, so a second event put back before the next getEvent() replaces the
    // first.
    pending = event;
    pendingFresh = false;
}

bool TProgram::eventAvail() {
    if (pending.what != evNothing) return true;
    TEvent e;
    if (!backend->getEvent(e, 0)) return false;
    // Polling has already taken the event from the backend, so it is kept for getEvent() and
    // marked fresh, as the status line has not seen it.
    pending = e;
    pendingFresh = true;
    return true;
}

void TProgram::handleEvent(TEvent& event) {
    // The views go first, and the program acts on cmQuit only if none of them cleared it.
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::eventError(TEvent&) {}

TView* TProgram::validView(TView* p) {
    if (!p) return nullptr;
    if (!p->valid(cmValid)) {
        // The view is gone after this, so callers must go on with the returned pointer, not their
        // own.
        destroy(p);
        return nullptr;
    }
    return p;
}

uint16_t TProgram::execView(TView* p) {
    if (!validView(p)) return cmCancel;
    // Without a desktop the program itself hosts the view. The TGroup:: prefix is needed, since a
    // plain execView(p) would call this method again.
    return deskTop ? deskTop->execView(p) : TGroup::execView(p);
}

uint16_t TProgram::executeDialog(TDialog* d, void* data) {
    if (!validView(d)) return cmCancel;
    if (data) d->setData(data);
    uint16_t c = deskTop ? deskTop->execView(d) : TGroup::execView(d);
    // Has to come before destroy(). On cancel the caller's data stays as it was.
    if (c != cmCancel && data) d->getData(data);
    destroy(d);
    return c;
}

void TProgram::setScreenMode(uint16_t mode) {
    screenMode = mode;
    shadowSize.x = (mode & smFont8x8) ? 1 : 2;
    // This is only a request: initScreen() lays out for whatever size the backend then reports.
    backend->requestRows((mode & smFont8x8) ? 50 : 25);
    initScreen();
}

void TProgram::initScreen() {
    TPoint s = backend->size();
    // The buffer is resized before the bounds change, so that views laid out for the new size have
    // cells to draw in.
    if (screen.width != s.x || screen.height != s.y) screen.resize(s.x, s.y);
    // The menu bar and the status line keep a row each, so the desktop between them never
    // comes out smaller than empty; what does not fit is clipped.
    changeBounds(TRect(0, 0, s.x, std::max(s.y, 2)));
    redrawAll();
}

void TProgram::redrawAll() {
    drawView();
}

void TProgram::flushScreen() {
    backend->flush(screen);
    updateCursor();
}

// The terminal cursor goes where the focused view wants it, when that cell is visible.
void TProgram::updateCursor() {
    TView* v = this;
    // Follows the chain of current views down to the innermost one, stopping at a view that is not
    // a group or a group with no current view.
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (!g->current) break;
        v = g->current;
    }
    bool visible = v != this && (v->state & sfCursorVis) && (v->state & sfFocused) &&
                   v->getExtent().contains(v->cursor) && v->isVisibleAt(v->cursor);
    // A hidden cursor has one fixed position, so movement in a view that does not show it causes
    // no backend call.
    TPoint where = visible ? v->makeGlobal(v->cursor) : TPoint{-1, -1};
    bool ins = v->state & sfCursorIns;
    if (cursorKnown && where == shownCursor && visible == shownCursorVisible &&
        ins == shownCursorIns)
        return;
    backend->setCursor(where, visible, ins);
    cursorKnown = true;
    shownCursor = where;
    shownCursorVisible = visible;
    shownCursorIns = ins;
}

TApplication::TApplication(ScreenBackend* aBackend, TProgInit init)
    : TProgram(aBackend, std::move(init)) {}

void TApplication::suspend() {
    // Puts changes still held in the buffer on the terminal before it is handed over.
    flushScreen();
    backend->suspend();
}

void TApplication::resume() {
    backend->resume();
    // The cursor may have been moved in the meantime, so the remembered state is dropped and the
    // flush below sets it again even if nothing changed here.
    cursorKnown = false;
    redrawAll();
    flushScreen();
}
