// TDeskTop: the area between the menu bar and the status line; a background pattern behind
// the windows. Alt-1..9 select the window with that number, cmNext/cmPrev cycle the windows.
#pragma once

#include "tui/group.h"

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, uint8_t aPattern);
    void draw() override;
    const TPalette& getPalette() const override;
    uint8_t pattern;
};

class TDeskTop : public TGroup {
public:
    explicit TDeskTop(const TRect& bounds);
    void handleEvent(TEvent& event) override;

    TBackground* background = nullptr;
    static constexpr uint8_t defaultBkgrnd = 0xB0;
};
