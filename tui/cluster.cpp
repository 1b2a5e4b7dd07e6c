/*
 * Lays out a list of items in columns, draws them, and turns mouse and keys into selection moves
 * and presses. The base class handles geometry, the enable mask and events, while the subclasses
 * give value its meaning through mark, press and movedTo. Drawing and hit testing share column and
 * columnEnd, so a click lands on the item seen there. A hot letter or click first moves sel
 * through moveSel and then calls press, which leaves the redraw to its caller.
 */
#include "tui/cluster.h"

#include <algorithm>
#include <cctype>

#include "tui/group.h"

namespace {
enum : uint8_t { cNormal = 1, cSelected, cNormalShortcut, cSelectedShortcut, cDisabled };
constexpr int kIconWidth = 5;  // " [X] "
constexpr int kColumnGap = 1;
}  // namespace

TCluster::TCluster(const TRect& bounds, std::initializer_list<std::string_view> items)
    : TView(bounds) {
    for (std::string_view s : items) strings.emplace_back(s);
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    state |= sfCursorVis;
}

const TPalette& TCluster::getPalette() const {
    static const TPalette palette{dpClusterNormal, dpClusterSelected, dpClusterShortcut,
                                  dpClusterShortcut, dpClusterDisabled};
    return palette;
}

// Writes the low byte first whatever the host's byte order: 0x1234 is stored as 0x34, 0x12. rec
// must have room for two bytes.
void TCluster::getData(void* rec) {
    auto* out = static_cast<uint8_t*>(rec);
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>(value >> 8);
}

void TCluster::setData(const void* rec) {
    const auto* in = static_cast<const uint8_t*>(rec);
    value = static_cast<uint16_t>(in[0] | in[1] << 8);
    drawView();
}

int TCluster::column(int item) const {
    // A zero height would keep the loop below from advancing.
    if (size.y <= 0) return 0;
    int x = 0;
    // Adds up the full columns before the item's own. With height 3, item 7 passes two columns; if
    // their longest texts are 4 and 6 cells, x is (5+4+1) + (5+6+1) = 22.
    for (int first = 0; first + size.y <= item; first += size.y) {
        int widest = 0;
        for (int i = first; i < std::min(first + size.y, count()); ++i)
            widest = std::max(widest, cstrlen(strings[i]));
        x += kIconWidth + widest + kColumnGap;
    }
    return x;
}

int TCluster::columnEnd(int item) const {
    // An item with no neighbour to its right extends to the view's edge. With 5 items and height
    // 3, item 1 ends where item 4 starts, but item 2 ends at size.x.
    return item + size.y < count() ? column(item + size.y) : size.x;
}

int TCluster::findSel(TPoint local) const {
    if (!getExtent().contains(local)) return -1;
    // Only items on the clicked row are tried. The extent check above also ensures size.y is
    // positive, so the step moves on.
    for (int i = local.y; i < count(); i += size.y) {
        if (local.x >= column(i) && local.x < columnEnd(i)) return i;
    }
    return -1;
}

void TCluster::setButtonState(uint32_t mask, bool enable) {
    // sel is not moved off an item disabled here, which is why Space tests buttonState again.
    enableMask = enable ? enableMask | mask : enableMask & ~mask;
    drawView();
}

bool TCluster::buttonState(int item) const {
    // Items from 32 up have no mask bit and count as enabled; testing that first also avoids an
    // undefined shift.
    return item >= 32 || (enableMask >> item & 1) != 0;
}

void TCluster::drawBox(std::string_view icon, uint8_t marker) {
    const bool disabled = state & sfDisabled;
    const uint16_t dimmed = getColor(cDisabled << 8 | cDisabled);
    const uint16_t normal = disabled ? dimmed : getColor(cNormalShortcut << 8 | cNormal);
    const uint16_t selected = getColor(cSelectedShortcut << 8 | cSelected);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', normal & 0xFF, size.x);
        for (int i = y; i < count(); i += size.y) {
            const int x = column(i);
            // A disabled item stays dimmed even when selected, and a disabled cluster shows no
            // selection.
            const uint16_t color = !buttonState(i)                                  ? dimmed
                                   : (!disabled && (state & sfFocused) && i == sel) ? selected
                                                                                    : normal;
            b.moveChar(x, ' ', color & 0xFF, columnEnd(i) - x);
            b.moveStr(x, icon, color & 0xFF);
            if (mark(i)) b.putChar(x + 2, marker);
            b.moveCStr(x + kIconWidth, strings[i], color);
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(column(sel) + 2, row(sel));
}

void TCluster::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfFocused | sfSelected)) drawView();
}

// Moves the selection to item to, or on in the direction of step past disabled items.
void TCluster::moveSel(int to, int step) {
    if (count() == 0) return;
    for (int tries = 0; tries < count(); ++tries, to += step) {
        // The double modulo wraps negative positions too: with 5 items, -1 becomes 4. If all items
        // are disabled, the loop ends after one round and sel stays put.
        const int item = (to % count() + count()) % count();
        if (!buttonState(item)) continue;
        sel = item;
        movedTo(sel);
        break;
    }
    drawView();
}

void TCluster::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        TEvent e = event;
        int item = findSel(makeLocal(e.mouse.where));
        // The mouse is still tracked for a disabled item, so the click is used up without moving
        // or pressing anything.
        if (item >= 0 && !buttonState(item)) item = -1;
        if (item >= 0) moveSel(item);
        while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        }
        // The press counts only if the button is released on the item where it went down.
        if (item >= 0 && e.what == evMouseUp && findSel(makeLocal(e.mouse.where)) == item) {
            press(item);
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || count() == 0) return;
    const uint16_t key = event.keyDown.keyCode;
    const bool focused = (state & sfFocused) && owner && owner->phase == TGroup::phFocused;
    if (focused) {
        const int rows = std::max(size.y, 1);
        switch (key) {
            case kbUp:
                moveSel(sel - 1, -1);
                clearEvent(event);
                return;
            case kbDown:
                moveSel(sel + 1);
                clearEvent(event);
                return;
            case kbLeft:
                // With 3 rows, 4 goes to 1, but 1 has no column to its left and steps back to 0;
                // from 0 it wraps to the last item.
                moveSel(sel - rows >= 0 ? sel - rows : sel - 1, -1);
                clearEvent(event);
                return;
            case kbRight:
                moveSel(sel + rows < count() ? sel + rows : sel + 1);
                clearEvent(event);
                return;
            case ' ':
                if (buttonState(sel)) press(sel);
                drawView();
                clearEvent(event);
                return;
            default:
                break;
        }
    }
    // A focused cluster takes plain letters in any pass, an unfocused one only after the focused
    // view has passed them up.
    const bool plainAllowed =
        (state & sfFocused) || (owner && owner->phase == TGroup::phPostProcess);
    for (int i = 0; i < count(); ++i) {
        const char hot = hotKey(strings[i]);
        if (!hot || !buttonState(i)) continue;
        const bool plain = plainAllowed && key < 0x100 &&
                           std::toupper(event.keyDown.charCode) == static_cast<uint8_t>(hot);
        if (getAltChar(key) == hot || plain) {
            select();
            moveSel(i);
            press(i);
            drawView();
            clearEvent(event);
            return;
        }
    }
}

// ---------------------------------------------------------------- check boxes

void TCheckBoxes::draw() {
    drawBox(" [ ] ", 'X');
}

bool TCheckBoxes::mark(int item) const {
    return item < 16 && (value >> item & 1) != 0;
}

void TCheckBoxes::press(int item) {
    // XOR toggles the bit: value 5 and item 1 give 7, and a second press gives 5 again.
    if (item < 16) value ^= static_cast<uint16_t>(1u << item);
}

// ---------------------------------------------------------------- radio buttons

void TRadioButtons::draw() {
    drawBox(" ( ) ", 0x07);
}

bool TRadioButtons::mark(int item) const {
    return item == value;
}

void TRadioButtons::press(int item) {
    value = static_cast<uint16_t>(item);
}

void TRadioButtons::movedTo(int item) {
    value = static_cast<uint16_t>(item);
}

void TRadioButtons::setData(const void* rec) {
    TCluster::setData(rec);
    // An out-of-range value is kept but sel is limited: value 9 with 4 items gives sel 3 and no
    // item marked. The base call drew with the old sel, hence the second redraw.
    sel = std::min<int>(value, std::max(static_cast<int>(strings.size()) - 1, 0));
    drawView();
}
