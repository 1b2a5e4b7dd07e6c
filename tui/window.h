// TWindow: a framed group with a title, a number (1-9 shown and selected with Alt and the
// digit), close and zoom icons, moved by its title and resized by its lower-right corner.
#pragma once

#include <string>

#include "tui/group.h"

class TScrollBar;

// Window flags (TWindow::flags).
enum : uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };
// Window palettes (TWindow::palette).
enum : uint8_t { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };
// No number in the frame.
constexpr int wnNoNumber = 0;
// Options of standardScrollBar.
enum : uint16_t { sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002 };

// The frame of its owner window: double lines while the window is active, title, number and
// icons; mouse on the icons, the title line and the resize corner.
class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette& getPalette() const override;
};

class TWindow : public TGroup {
public:
    TWindow(const TRect& bounds, std::string_view title, int number);

    virtual TFrame* initFrame(const TRect& r);
    // A scroll bar on the right (vertical) or bottom (horizontal) frame edge; with
    // sbHandleKeyboard it also takes the scroll keys.
    TScrollBar* standardScrollBar(uint16_t aOptions);
    virtual void close();
    virtual void zoom();
    virtual const char* getTitle(int maxSize) const;

    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void sizeLimits(TPoint& min, TPoint& max) override;
    const TPalette& getPalette() const override;

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TRect zoomRect;
    int number = wnNoNumber;
    uint8_t palette = wpBlueWindow;
    TFrame* frame = nullptr;
    std::string title;

    static TPoint minWinSize;  // 16 x 6
};
