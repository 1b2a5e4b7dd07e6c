/*
 * Draws a bar with two arrows and a thumb, and turns mouse, wheel and key input into changes of
 * value. All these changes end in setParams, which clamps the value, stores it, redraws and then
 * tells the owner; setRange and setValue call it with the other fields as they are. draw and
 * partAt both rely on thumbPos, so the part reported for a click matches what is on the screen.
 * During a click handleEvent fetches further events itself through mouseEvent, so a whole drag or
 * a held arrow runs inside one call.
 */
#include "tui/scroll_bar.h"

#include <algorithm>

#include "tui/group.h"

namespace {
struct BarChars {
    uint8_t back, forth, page, thumb;
};
constexpr BarChars verticalChars{0x1E, 0x1F, 0xB1, 0xFE};    // ▲ ▼ ▒ ■
constexpr BarChars horizontalChars{0x11, 0x10, 0xB1, 0xFE};  // ◄ ► ▒ ■
constexpr int wheelLines = 3;
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    // The TView constructor has already set size, so vertical() can be asked here. Both edges
    // across the bar move together, which keeps a vertical bar one column wide; vertical() depends
    // on that width.
    growMode = vertical() ? gfGrowLoX | gfGrowHiX | gfGrowHiY : gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

const TPalette& TScrollBar::getPalette() const {
    static const TPalette p{4, 5, 5};
    return p;
}

// The two arrows take a cell each. The result is zero or negative for bars of two cells or fewer,
// so callers test it.
int TScrollBar::trackLength() const {
    return (vertical() ? size.y : size.x) - 2;
}

// Position of the thumb along the bar, counted from the first arrow (1..trackLength).
int TScrollBar::thumbPos() const {
    int range = maxVal - minVal;
    int track = trackLength();
    // An empty range would divide by zero below, and a track of one cell has only one place for
    // the thumb.
    if (range <= 0 || track <= 1) return 1;
    // Adding range / 2 rounds to the nearest cell. With range 100, track 8 and value 50 above the
    // minimum: 1 + (350 + 50) / 100 = 5. The minimum gives 1 and the maximum gives track.
    return 1 + ((value - minVal) * (track - 1) + range / 2) / range;
}

void TScrollBar::draw() {
    const BarChars& c = vertical() ? verticalChars : horizontalChars;
    int length = std::min(vertical() ? size.y : size.x, maxViewWidth);
    if (length <= 0) return;
    TDrawBuffer b;
    // The page area fills the whole bar first; arrows and thumb then overwrite their cells, so
    // this order matters.
    b.moveChar(0, c.page, mapColor(1), length);
    b.moveChar(0, c.back, mapColor(2), 1);
    if (length > 1) b.moveChar(length - 1, c.forth, mapColor(2), 1);
    if (trackLength() > 0) b.moveChar(thumbPos(), c.thumb, mapColor(3), 1);
    // With a width of 1, writeBuf takes one buffer cell per row, which stands the same buffer
    // upright.
    if (vertical())
        writeBuf(0, 0, 1, length, b);
    else
        writeLine(0, 0, length, 1, b);
}

int TScrollBar::partAt(TPoint local) const {
    // Just the coordinate along the bar counts. A pointer that slips sideways stays on its part,
    // and one beyond either end counts as that arrow.
    int p = vertical() ? local.y : local.x;
    int length = vertical() ? size.y : size.x;
    bool v = vertical();
    if (p <= 0) return v ? sbUpArrow : sbLeftArrow;
    if (p >= length - 1) return v ? sbDownArrow : sbRightArrow;
    int t = thumbPos();
    if (p < t) return v ? sbPageUp : sbPageLeft;
    if (p > t) return v ? sbPageDown : sbPageRight;
    return sbIndicator;
}

int TScrollBar::scrollStep(int part) {
    switch (part) {
        case sbUpArrow:
        case sbLeftArrow:
            return -arStep;
        case sbDownArrow:
        case sbRightArrow:
            return arStep;
        case sbPageUp:
        case sbPageLeft:
            return -pgStep;
        case sbPageDown:
        case sbPageRight:
            return pgStep;
        default:
            return 0;
    }
}

void TScrollBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            message(owner, evBroadcast, cmScrollBarClicked, this);  // its view takes the focus
            int part = partAt(makeLocal(event.mouse.where));
            if (part == sbIndicator) {
                int track = trackLength();
                while (mouseEvent(event, evMouseMove)) {
                    TPoint m = makeLocal(event.mouse.where);
                    // Clamping to the track lets a pointer dragged past an end hold the value at
                    // the minimum or maximum.
                    int pos = std::clamp(vertical() ? m.y : m.x, 1, std::max(track, 1));
                    int range = maxVal - minVal;
                    // The inverse of thumbPos, again rounded. With range 100 and track 8, position
                    // 5 gives (400 + 3) / 7 = 57, which thumbPos maps back to 5. A track of one
                    // cell would divide by zero.
                    if (track > 1)
                        setValue(minVal + ((pos - 1) * range + (track - 1) / 2) / (track - 1));
                }
            } else {
                // The first step is taken at once, the others on auto-repeat events. The part is
                // worked out anew each time, so paging stops when the thumb reaches the pointer.
                setValue(value + scrollStep(part));
                while (mouseEvent(event, evMouseAuto)) {
                    if (partAt(makeLocal(event.mouse.where)) == part)
                        setValue(value + scrollStep(part));
                }
            }
            clearEvent(event);
            break;
        }
        case evMouseWheel:
            if (event.mouse.wheel != mwNone) {
                int step = wheelLines * arStep;
                setValue(value + (event.mouse.wheel == mwUp ? -step : step));
                clearEvent(event);
            }
            break;
        case evKeyDown: {
            // A hidden bar leaves the key uncleared for other views.
            if (!(state & sfVisible)) break;
            int v = value;
            bool used = true;
            uint16_t k = event.keyDown.keyCode;
            if (vertical()) {
                switch (k) {
                    case kbUp:
                        v -= arStep;
                        break;
                    case kbDown:
                        v += arStep;
                        break;
                    case kbPgUp:
                        v -= pgStep;
                        break;
                    case kbPgDn:
                        v += pgStep;
                        break;
                    case kbCtrlPgUp:
                    case kbCtrlHome:
                        v = minVal;
                        break;
                    case kbCtrlPgDn:
                    case kbCtrlEnd:
                        v = maxVal;
                        break;
                    default:
                        used = false;
                }
            } else {
                switch (k) {
                    case kbLeft:
                        v -= arStep;
                        break;
                    case kbRight:
                        v += arStep;
                        break;
                    case kbCtrlLeft:
                        v -= pgStep;
                        break;
                    case kbCtrlRight:
                        v += pgStep;
                        break;
                    case kbHome:
                        v = minVal;
                        break;
                    case kbEnd:
                        v = maxVal;
                        break;
                    default:
                        used = false;
                }
            }
            // A scroll key is consumed even when the value is already at its end and setValue
            // changes nothing.
            if (used) {
                setValue(v);
                clearEvent(event);
            }
            break;
        }
        default:
            break;
    }
}

void TScrollBar::scrollDraw() {
    message(owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    // std::clamp needs an ordered range, so a maximum below the minimum is raised to it, which
    // leaves a single possible value.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    int old = value;
    bool changed = aValue != value || aMin != minVal || aMax != maxVal;
    // All fields are stored before drawing and broadcasting, because draw and the receivers read
    // them from the bar.
    value = aValue, minVal = aMin, maxVal = aMax;
    pgStep = aPgStep, arStep = aArStep;
    if (changed) drawView();
    // A new range alone redraws without a broadcast, unless it forces the value to move: value 90
    // with a new maximum of 40 becomes 40 and is announced.
    if (old != value) scrollDraw();
}

void TScrollBar::setRange(int aMin, int aMax) {
    setParams(value, aMin, aMax, pgStep, arStep);
}

void TScrollBar::setValue(int aValue) {
    setParams(aValue, minVal, maxVal, pgStep, arStep);
}
