// TScrollBar: a vertical (one column wide) or horizontal bar with arrows, page areas and a
// thumb. A click broadcasts cmScrollBarClicked and a change of value cmScrollBarChanged
// (infoPtr: the bar) to the owner.
// With ofPostProcess set (standardScrollBar with sbHandleKeyboard) it takes the scroll keys:
// vertical Up, Down, PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, Ctrl-Home, Ctrl-End (the last four go to
// the ends); horizontal Left, Right, Ctrl-Left, Ctrl-Right (a page), Home, End.
#pragma once

#include "tui/view.h"

// Parts of a scroll bar (scrollStep).
enum : int {
    sbLeftArrow,
    sbRightArrow,
    sbPageLeft,
    sbPageRight,
    sbUpArrow,
    sbDownArrow,
    sbPageUp,
    sbPageDown,
    sbIndicator
};

class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);

    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette& getPalette() const override;

    // Called after the value changed: broadcasts cmScrollBarChanged.
    virtual void scrollDraw();
    // The change of value for a part (arrow, page).
    virtual int scrollStep(int part);
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setRange(int aMin, int aMax);
    void setValue(int aValue);

    bool vertical() const { return size.x == 1; }

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

private:
    int trackLength() const;
    int thumbPos() const;
    int partAt(TPoint local) const;
};
