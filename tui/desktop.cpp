/*
 * Paints the desktop pattern and switches between windows. TGroup sees each event first; the
 * desktop then acts on cmNext, cmPrev and Alt+digit if they are still unused.
 */
#include "tui/desktop.h"

TBackground::TBackground(const TRect& bounds, uint8_t aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

const TPalette& TBackground::getPalette() const {
    static const TPalette p{apDesktop};
    return p;
}

void TBackground::draw() {
    TDrawBuffer b;
    b.moveChar(0, pattern, mapColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    // Inserted first, the background lies behind the windows; cmPrev counts from its index to find
    // the rearmost one.
    background = new TBackground(getExtent(), defaultBkgrnd);
    insert(background);
}

void TDeskTop::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        uint16_t cmd = event.message.command;
        if (cmd != cmNext && cmd != cmPrev) return;
        // The current window may refuse to give up the focus; the command is then left uncleared.
        if (current && !current->valid(cmReleasedFocus)) return;
        if (cmd == cmNext) {
            // The window furthest back comes to the front.
            TView* p = firstThat([this](TView* v) {
                return v != current && (v->options & ofTopSelect) && (v->state & sfVisible) &&
                       !(v->state & sfDisabled) && (v->options & ofSelectable);
            });
            if (p) p->select();
        } else if (current && (current->options & ofTopSelect)) {
            // The front window goes to the back; the one behind it comes forward.
            TView* front = current;
            int i = indexOf(background) + 1;
            // The slot after the background is the furthest back. A lone window is already there
            // and is not moved.
            if (i < static_cast<int>(views().size()) && views()[i] != front)
                front->putInFrontOf(views()[i]);
            setCurrent(nullptr, normalSelect);
            resetCurrent();
        }
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        char c = getAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9') {
            TEvent e = TEvent::broadcast(cmSelectWindowNum);
            e.message.infoLong = c - '0';
            TGroup::handleEvent(e);
            // The key is used up only if a window took the broadcast and cleared it; otherwise
            // Alt+digit stays available to others.
            if (e.what == evNothing) clearEvent(event);
        }
    }
}
