/*
 * Draws a window's border and turns mouse presses on it into moving, resizing, closing and
 * zooming. The frame is a child view without state of its own: it reads flags, number, title and
 * active state from its owner. Clicks on the icons are not acted on in the frame but posted as
 * commands carrying the window's address, which the window's event handler matches before it
 * closes or zooms. Moving and resizing run at once, inside the mouse handler. The size limits tie
 * the parts together, since resizing, zooming and the choice of zoom icon all use them.
 */
#include "tui/window.h"

#include "tui/scroll_bar.h"

TPoint TWindow::minWinSize{16, 6};

namespace {
// Frame characters: corners top-left, top-right, bottom-left, bottom-right; horizontal, vertical.
struct FrameChars {
    uint8_t tl, tr, bl, br, h, v;
};
constexpr FrameChars doubleFrame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr FrameChars singleFrame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr uint8_t closeIcon = 0xFE;   // ■
constexpr uint8_t zoomIcon = 0x18;    // ↑
constexpr uint8_t unzoomIcon = 0x12;  // ↕
constexpr int closeX = 2;             // "[■]" at columns 2-4
}  // namespace

// ---------------------------------------------------------------- TFrame

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

// Colours 1 to 3 are the passive frame, the active frame and the icons. They index the window's
// palette next, so an icon in a cyan window goes 3, 3, 18.
const TPalette& TFrame::getPalette() const {
    static const TPalette p{1, 2, 3};
    return p;
}

void TFrame::draw() {
    auto* w = dynamic_cast<TWindow*>(owner);
    bool active = owner && (owner->state & sfActive);
    bool dragging = owner && (owner->state & sfDragging);
    const FrameChars& f = (active && !dragging) ? doubleFrame : singleFrame;
    uint8_t cFrame = mapColor(active ? 2 : 1);
    uint8_t cIcon = mapColor(3);
    uint8_t flags = w ? w->flags : 0;
    TDrawBuffer b;

    b.moveChar(0, f.h, cFrame, size.x);
    b.putChar(0, f.tl);
    b.putChar(size.x - 1, f.tr);
    int left = 1, right = size.x - 1;  // room for the title
    if (active && (flags & wfClose) && size.x >= 8) {
        b.moveStr(closeX, "[ ]", cFrame);
        b.moveChar(closeX + 1, closeIcon, cIcon, 1);
        left = closeX + 4;
    }
    // Flags stay 0 without an owner window, so w is non-null in here. At width 40 the icon takes
    // columns 35-37 and the title must end before 34.
    if (active && (flags & wfZoom) && size.x >= 14) {
        TPoint min, max;
        w->sizeLimits(min, max);
        int zx = size.x - 5;
        b.moveStr(zx, "[ ]", cFrame);
        b.moveChar(zx + 1, w->size == max ? unzoomIcon : zoomIcon, cIcon, 1);
        right = zx - 1;
    }
    if (w && w->number > 0 && w->number < 10) {
        // The zoom icon's place is kept free even while the window is inactive and the icon is not
        // drawn, so the number does not jump on activation.
        int nx = (flags & wfZoom) ? size.x - 7 : size.x - 3;
        if (nx > left) {
            b.putChar(nx, static_cast<uint8_t>('0' + w->number));
            right = std::min(right, nx - 1);
        }
    }
    if (w) {
        std::string_view title = w->getTitle(right - left);
        int room = right - left - 2;
        if (!title.empty() && room > 0) {
            int len = std::min(static_cast<int>(title.size()), room);
            // Centred on the whole width, but pushed right when the close icon is in the way. At
            // width 40 a 10-character title starts at 15, with blanks at 14 and 25.
            int x = std::max(left + 1, (size.x - len) / 2);
            b.putChar(x - 1, ' ');
            b.moveStr(x, title.substr(0, len), cFrame);
            b.putChar(x + len, ' ');
        }
    }
    writeLine(0, 0, size.x, 1, b);

    b.moveChar(0, ' ', cFrame, size.x);
    b.putChar(0, f.v);
    b.putChar(size.x - 1, f.v);
    writeLine(0, 1, size.x, size.y - 2, b);

    b.moveChar(0, f.h, cFrame, size.x);
    b.putChar(0, f.bl);
    b.putChar(size.x - 1, f.br);
    if (active && (flags & wfGrow) && size.x >= 2) {
        // Character 0 recolours the two corner cells only; the single-line characters put next
        // keep that icon colour.
        b.moveChar(size.x - 2, 0, cIcon, 2);
        b.putChar(size.x - 2, singleFrame.h);
        b.putChar(size.x - 1, singleFrame.br);
    }
    // In a view one row high this line would land on row 0 and overwrite the title.
    if (size.y > 1) writeLine(0, size.y - 1, size.x, 1, b);
}

void TFrame::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // draw looks at the owner's flags, not these, so the owner's state must already be updated
    // when this call arrives.
    if (aState & (sfActive | sfDragging)) drawView();
}

// Tracks the mouse until release; true when it is released on the columns [x1, x2] of row 0.
static bool releasedOn(TView* v, TEvent& event, int x1, int x2) {
    while (v->mouseEvent(event, evMouseMove)) {
    }
    // The loop also ends when something other than the mouse comes in; that counts as no click.
    if (event.what != evMouseUp) return false;
    TPoint m = v->makeLocal(event.mouse.where);
    return m.y == 0 && m.x >= x1 && m.x <= x2;
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    auto* w = dynamic_cast<TWindow*>(owner);
    if (event.what != evMouseDown || !w) return;
    TPoint m = makeLocal(event.mouse.where);
    bool active = w->state & sfActive;
    if (m.y == 0) {
        if (active && (w->flags & wfClose) && m.x >= closeX && m.x <= closeX + 2) {
            // Posted rather than called, because closing can delete the window and this frame with
            // it while this method is still running.
            if (releasedOn(this, event, closeX, closeX + 2)) putEvent(TEvent::command(cmClose, w));
        } else if (active && (w->flags & wfZoom) &&
                   ((m.x >= size.x - 5 && m.x <= size.x - 3) || event.mouse.doubleClick)) {
            // A double click anywhere on the title line, except on an active close icon, zooms
            // without waiting for the release.
            if (event.mouse.doubleClick || releasedOn(this, event, size.x - 5, size.x - 3))
                putEvent(TEvent::command(cmZoom, w));
        } else if (w->flags & wfMove) {
            w->dragView(event, dmDragMove, {}, {});
        }
        clearEvent(event);
    } else if (active && (w->flags & wfGrow) && m.x >= size.x - 2 && m.y == size.y - 1) {
        TPoint min, max;
        w->sizeLimits(min, max);
        w->dragView(event, dmDragGrow, min, max);
        clearEvent(event);
    }
}

// ---------------------------------------------------------------- TWindow

TWindow::TWindow(const TRect& bounds, std::string_view aTitle, int aNumber)
    : TGroup(bounds), number(aNumber), title(aTitle) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    // Called from the constructor, so this runs TWindow's own initFrame even when a derived class
    // overrides it.
    frame = initFrame(getExtent());
    if (frame) insert(frame);
}

TFrame* TWindow::initFrame(const TRect& r) {
    return new TFrame(r);
}

TScrollBar* TWindow::standardScrollBar(uint16_t aOptions) {
    TRect r = getExtent();
    // Horizontal is the absence of the vertical bit. In a 40 x 10 window the bars cover column 39,
    // rows 1-8, or row 9, columns 2-37, leaving the resize corner free.
    if (aOptions & sbVertical)
        r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else
        r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto* s = new TScrollBar(r);
    insert(s);
    if (aOptions & sbHandleKeyboard) s->options |= ofPostProcess;
    return s;
}

void TWindow::close() {
    if (valid(cmClose)) destroy(this);
}

void TWindow::zoom() {
    TPoint min, max;
    sizeLimits(min, max);
    // There is no separate zoomed flag: having the maximum size is the test, as it is for the icon
    // in the frame.
    if (size != max) {
        zoomRect = getBounds();
        locate(TRect(0, 0, max.x, max.y));
    } else {
        locate(zoomRect);
    }
}

const char* TWindow::getTitle(int) const {
    return title.c_str();
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        // A command without an address is meant for whichever window receives it; one with an
        // address only for that window.
        bool mine = !event.message.infoPtr || event.message.infoPtr == this;
        switch (event.message.command) {
            case cmClose:
                if ((flags & wfClose) && mine) {
                    // Must come before close, after which this object may no longer exist.
                    clearEvent(event);
                    if (state & sfModal)
                        putEvent(TEvent::command(cmCancel));
                    else
                        close();  // may delete this
                }
                break;
            case cmZoom:
                if ((flags & wfZoom) && mine) {
                    clearEvent(event);
                    zoom();
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab) {
            focusNext(event.keyDown.keyCode == kbShiftTab);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               event.message.infoLong == number && number != wnNoNumber &&
               (options & ofSelectable) && (state & sfVisible)) {
        select();
        clearEvent(event);
    }
}

void TWindow::setState(uint16_t aState, bool enable) {
    TGroup::setState(aState, enable);
    // Active follows selected. The nested call passes sfActive alone, so it does not recurse
    // further.
    if (aState & sfSelected) setState(sfActive, enable);
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) {
    TView::sizeLimits(min, max);
    min = minWinSize;
}

const TPalette& TWindow::getPalette() const {
    static const TPalette blue{8, 9, 10, 11, 12, 13, 14, 15};
    static const TPalette cyan{16, 17, 18, 19, 20, 21, 22, 23};
    static const TPalette gray{24, 25, 26, 27, 28, 29, 30, 31};
    return palette == wpCyanWindow ? cyan : palette == wpGrayWindow ? gray : blue;
}
