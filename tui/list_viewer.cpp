/*
 * Shows a range of numbered items in one or more columns and keeps the focused one in view. Keys,
 * wheel and mouse turn into an item number that goes through focusItemNum, which clamps it, to
 * focusItem, which scrolls, updates the vertical bar and redraws. Changes of the bar come back as
 * broadcasts and take the same path. The text comes from getText, which the list box at the end
 * answers from a collection.
 */
#include "tui/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "tui/collection.h"
#include "tui/group.h"
#include "tui/scroll_bar.h"

namespace {
enum : uint8_t { cActive = 1, cInactive, cFocused, cSelected, cDivider };
constexpr uint8_t kDivider = 0xB3;
constexpr int kWheelStep = 3;
}  // namespace

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds),
      hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar),
      numCols(std::max(aNumCols, 1)) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast;
    if (hScrollBar) hScrollBar->setParams(0, 0, 0, std::max(size.x / numCols, 1), 1);
    updateScrollBar();
}

const TPalette& TListViewer::getPalette() const {
    static const TPalette palette{dpListNormal, dpListNormal, dpListFocused, dpListSelected,
                                  dpListDivider};
    return palette;
}

std::string TListViewer::getText(int, int) const {
    return {};
}

void TListViewer::draw() {
    const bool active = (state & sfFocused) != 0;
    const uint8_t normal = getColor(active ? cActive : cInactive);
    const int colWidth = std::max(size.x / numCols, 1);
    TDrawBuffer b;
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', normal, size.x);
        for (int col = 0; col < numCols; ++col) {
            // Items run down each column before going on to the next: with 5 rows and topItem 10,
            // row 2 of column 1 shows item 10 + 5 + 2 = 17.
            const int item = topItem + col * size.y + y;
            const int x = col * colWidth;
            // The last column takes the cells left over by the division: 20 cells in 3 columns
            // give widths 6, 6 and 8.
            const int width = col == numCols - 1 ? size.x - x : colWidth;
            uint8_t color = normal;
            // The focus colour shows only while the list has the focus; otherwise the item is
            // coloured by isSelected like the others.
            if (item < range && item == focused && active) {
                color = getColor(cFocused);
                setCursor(x + 1, y);
            } else if (item < range && isSelected(item)) {
                color = getColor(cSelected);
            }
            b.moveChar(x, ' ', color, width);
            if (item < range) b.moveStr(x + 1, getText(item, width - 1), color, width - 1);
            // Drawn after the text, because it takes the column's last cell, which a long text may
            // have filled.
            if (col < numCols - 1) b.moveChar(x + width - 1, kDivider, getColor(cDivider), 1);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

// The bar follows the focused item, not topItem, so its limits are item numbers: 0 to range - 1,
// or 0 to 0 for an empty list.
void TListViewer::updateScrollBar() {
    if (vScrollBar)
        vScrollBar->setParams(focused, 0, std::max(range - 1, 0), std::max(pageSize(), 1), 1);
}

// An empty list keeps focused at 0, so code must test focused < range before treating it as an
// item.
void TListViewer::setRange(int aRange) {
    range = std::max(aRange, 0);
    focused = std::clamp(focused, 0, std::max(range - 1, 0));
    topItem = std::clamp(topItem, 0, std::max(range - 1, 0));
    updateScrollBar();
}

// Takes item as it is; focusItemNum does the clamping. One column scrolls just enough to show the
// item, several columns scroll by whole columns so that items keep their rows.
void TListViewer::focusItem(int item) {
    focused = item;
    const int page = std::max(pageSize(), 1);
    if (item < topItem)
        topItem = numCols == 1 ? item : item - item % std::max(size.y, 1);
    else if (item >= topItem + page)
        topItem = numCols == 1 ? item - page + 1
                               : item - item % std::max(size.y, 1) - size.y * (numCols - 1);
    topItem = std::max(topItem, 0);
    // focused is already set, so a change broadcast arriving from the bar finds equal values and
    // goes no further.
    if (vScrollBar && vScrollBar->value != item) vScrollBar->setValue(item);
    drawView();
}

void TListViewer::focusItemNum(int item) {
    if (range > 0) focusItem(std::clamp(item, 0, range - 1));
}

void TListViewer::selectItem(int item) {
    (void)item;
    message(owner, evBroadcast, cmListItemSelected, this);
}

// The reverse of the layout in draw. The column is capped for the wider last one: x = 19 with 20
// cells in 3 columns gives 19 / 6 = 3, taken as 2. The result can lie past the range, so the
// caller checks it.
int TListViewer::itemAt(TPoint local) const {
    const int colWidth = std::max(size.x / numCols, 1);
    const int col = std::min(local.x / colWidth, numCols - 1);
    return topItem + col * size.y + local.y;
}

void TListViewer::showScrollBars() {
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (!bar) continue;
        if (state & sfVisible)
            bar->show();
        else
            bar->hide();
    }
}

void TListViewer::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & sfVisible) showScrollBars();
    if (aState & (sfFocused | sfSelected | sfActive | sfVisible)) drawView();
}

void TListViewer::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    updateScrollBar();
}

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            TEvent e = event;
            // Handles the press itself before waiting for more. Above or below the view, each
            // event moves the focus by one item, which scrolls the list while the button is held.
            do {
                TPoint local = makeLocal(e.mouse.where);
                if (local.y < 0)
                    focusItemNum(focused - 1);
                else if (local.y >= size.y)
                    focusItemNum(focused + 1);
                else if (int item = itemAt(local); item < range)
                    focusItemNum(item);
            } while (mouseEvent(e, evMouseMove | evMouseAuto));
            // Looks at the original event, since the loop has overwritten e.
            if (event.mouse.doubleClick && focused < range) selectItem(focused);
            clearEvent(event);
            break;
        }
        case evMouseWheel:
            if (event.mouse.wheel == mwUp)
                focusItemNum(focused - kWheelStep);
            else if (event.mouse.wheel == mwDown)
                focusItemNum(focused + kWheelStep);
            clearEvent(event);
            break;
        case evKeyDown: {
            // Takes keys only as the focused view, not when the owner offers them in the
            // pre-process or post-process pass.
            if (!(state & sfFocused) || !owner || owner->phase != TGroup::phFocused) break;
            int item;
            switch (event.keyDown.keyCode) {
                case kbUp:
                    item = focused - 1;
                    break;
                case kbDown:
                    item = focused + 1;
                    break;
                case kbLeft:
                    // With one column the key has no meaning here and is left uncleared for other
                    // views.
                    if (numCols == 1) return;
                    // One column sideways is size.y items away.
                    item = focused - size.y;
                    break;
                case kbRight:
                    if (numCols == 1) return;
                    item = focused + size.y;
                    break;
                case kbPgUp:
                    item = focused - pageSize();
                    break;
                case kbPgDn:
                    item = focused + pageSize();
                    break;
                case kbHome:
                    // Home and End stay within the visible page; Ctrl+PgUp and Ctrl+PgDn go to the
                    // ends of the list.
                    item = topItem;
                    break;
                case kbEnd:
                    item = topItem + pageSize() - 1;
                    break;
                case kbCtrlPgUp:
                    item = 0;
                    break;
                case kbCtrlPgDn:
                    item = range - 1;
                    break;
                case ' ':
                    if (focused < range) selectItem(focused);
                    clearEvent(event);
                    return;
                default:
                    return;
            }
            // The item worked out above may lie outside the list, for example -1 after Up on the
            // first one; it is clamped here.
            focusItemNum(item);
            clearEvent(event);
            break;
        }
        case evBroadcast:
            if (!(options & ofSelectable)) break;
            if (event.message.command == cmScrollBarClicked &&
                (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
                select();
            } else if (event.message.command == cmScrollBarChanged && vScrollBar &&
                       event.message.infoPtr == vScrollBar && vScrollBar->value != focused) {
                focusItemNum(vScrollBar->value);
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- list box

TListBox::TListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar)
    : TListViewer(bounds, aNumCols, nullptr, aVScrollBar) {}

// A missing list or a null entry gives an empty text. Long entries are cut to maxLen characters.
std::string TListBox::getText(int item, int maxLen) const {
    const char* s = items ? items->at(item) : nullptr;
    if (!s || maxLen <= 0) return {};
    return std::string(s, strnlen(s, static_cast<size_t>(maxLen)));
}

// Keeps the pointer without copying the collection or deleting the previous one. The count is read
// only here, so after adding or removing items the range must be set again.
void TListBox::newList(TCollection* aList) {
    items = aList;
    focused = topItem = 0;
    setRange(items ? items->count() : 0);
    if (range > 0) focusItem(0);
    drawView();
}

void TListBox::getData(void* rec) {
    // Goes through a local record and memcpy because a group packs its views' data without
    // padding, so rec may not be aligned for a pointer.
    TListBoxRec r{};
    r.items = items;
    r.selection = static_cast<uint16_t>(focused);
    std::memcpy(rec, &r, sizeof r);
}

void TListBox::setData(const void* rec) {
    TListBoxRec r;
    std::memcpy(&r, rec, sizeof r);
    newList(r.items);
    // Must follow newList, which moves the focus to item 0. A selection past the end is clamped: 9
    // in a list of 5 becomes 4.
    focusItemNum(r.selection);
}
