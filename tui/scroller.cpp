/*
 * Keeps delta in step with up to two scroll bars. On an axis with a bar the bar holds the
 * position: scrollTo sets it, the change comes back to handleEvent as a broadcast, and scrollDraw
 * copies it into delta. On an axis without one, scrollTo clamps and stores delta itself.
 */
#include "tui/scroller.h"

#include <algorithm>

#include "tui/scroll_bar.h"

TScroller::TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar) {
    options |= ofSelectable;
    eventMask |= evBroadcast;
}

const TPalette& TScroller::getPalette() const {
    static const TPalette p{6, 7};
    return p;
}

void TScroller::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        event.message.infoPtr &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        scrollDraw();
    } else if (event.what == evMouseWheel && event.mouse.wheel != mwNone) {
        int step = event.mouse.wheel == mwUp ? -3 : 3;
        if (vScrollBar)
            vScrollBar->setValue(vScrollBar->value + step);
        else
            scrollTo(delta.x, delta.y + step);
        clearEvent(event);
    }
}

void TScroller::scrollDraw() {
    TPoint d{hScrollBar ? hScrollBar->value : delta.x, vScrollBar ? vScrollBar->value : delta.y};
    if (d != delta) {
        // The cursor moves against the scrolling and so stays on the same spot of the area: row 5
        // becomes row 2 when delta.y goes from 10 to 13.
        cursor = cursor + delta - d;
        delta = d;
        drawView();
    }
}

void TScroller::scrollTo(int x, int y) {
    if (hScrollBar) hScrollBar->setValue(x);
    if (vScrollBar) vScrollBar->setValue(y);
    if (!hScrollBar || !vScrollBar) {
        // An axis with a bar keeps its delta here, since scrollDraw is what updates it.
        TPoint d{hScrollBar ? delta.x : std::clamp(x, 0, std::max(limit.x - size.x, 0)),
                 vScrollBar ? delta.y : std::clamp(y, 0, std::max(limit.y - size.y, 0))};
        if (d != delta) {
            delta = d;
            drawView();
        }
    }
}

void TScroller::setLimit(int x, int y) {
    limit = {x, y};
    // A page is one cell less than the view, so one column or row stays in sight. An area smaller
    // than the view gives a negative maximum, which setParams raises to 0.
    if (hScrollBar) hScrollBar->setParams(hScrollBar->value, 0, x - size.x, size.x - 1, 1);
    if (vScrollBar) vScrollBar->setParams(vScrollBar->value, 0, y - size.y, size.y - 1, 1);
    scrollTo(delta.x, delta.y);
}

void TScroller::changeBounds(const TRect& bounds) {
    // The new size must be in place first, because setLimit derives the bar ranges from it.
    setBounds(bounds);
    setLimit(limit.x, limit.y);
    drawView();
}

void TScroller::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfSelected)) {
        showSBar(hScrollBar);
        showSBar(vScrollBar);
    }
}

void TScroller::showSBar(TScrollBar* bar) {
    if (!bar) return;
    if (getState(sfActive | sfSelected))
        bar->show();
    else
        bar->hide();
}
