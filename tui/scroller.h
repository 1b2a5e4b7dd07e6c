// TScroller: a view that shows a part of a larger area. delta is the top-left position shown,
// limit the size of the area; the scroll bars (optional) drive delta, and scrollDraw is called
// when one of them changes. The mouse wheel scrolls by three lines.
#pragma once

#include "tui/view.h"

class TScrollBar;

class TScroller : public TView {
public:
    TScroller(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar);

    void handleEvent(TEvent& event) override;
    void changeBounds(const TRect& bounds) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette& getPalette() const override;

    // Takes delta from the scroll bars; redraws when it changed.
    virtual void scrollDraw();
    void scrollTo(int x, int y);
    void setLimit(int x, int y);

    TPoint delta;
    TPoint limit;
    TScrollBar* hScrollBar = nullptr;
    TScrollBar* vScrollBar = nullptr;

private:
    void showSBar(TScrollBar* bar);
};
