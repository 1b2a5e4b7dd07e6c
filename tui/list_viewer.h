// TListViewer: a list of items in numCols columns, one item per row, with a focused item kept in
// view and tied to an optional vertical scroll bar (its value is the focused item). Keys: Up,
// Down, Left/Right (across columns), PgUp/PgDn (a page), Home/End (first and last item shown),
// Ctrl-PgUp/Ctrl-PgDn (first and last item), Space selects; mouse: click focuses, double click
// selects, the wheel moves the focus by three items. Selecting broadcasts cmListItemSelected.
// Each item is drawn from the second cell of its column, at most the column width less one.
//
// TListBox shows a TCollection of strings that it does not own. Data: TListBoxRec.
#pragma once

#include <cstdint>
#include <string>

#include "tui/view.h"

class TScrollBar;
class TCollection;

class TListViewer : public TView {
public:
    TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                TScrollBar* aVScrollBar);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    void changeBounds(const TRect& bounds) override;
    const TPalette& getPalette() const override;

    // The text of an item, at most maxLen characters.
    virtual std::string getText(int item, int maxLen) const;
    virtual bool isSelected(int item) const { return item == focused; }
    virtual void selectItem(int item);
    // Focuses item and scrolls it into view.
    void focusItem(int item);
    // focusItem with item kept within the range.
    void focusItemNum(int item);
    void setRange(int aRange);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;

private:
    int pageSize() const { return size.y * numCols; }
    int itemAt(TPoint local) const;
    void showScrollBars();
    void updateScrollBar();
};

// The data of a list box: the list shown and the focused item.
struct TListBoxRec {
    TCollection* items;
    uint16_t selection;
};

class TListBox : public TListViewer {
public:
    TListBox(const TRect& bounds, int aNumCols, TScrollBar* aVScrollBar);

    std::string getText(int item, int maxLen) const override;
    // Shows aList (nullptr: nothing) with its first item focused.
    virtual void newList(TCollection* aList);
    TCollection* list() const { return items; }

    size_t dataSize() const override { return sizeof(TListBoxRec); }
    void getData(void* rec) override;
    void setData(const void* rec) override;

private:
    TCollection* items = nullptr;
};
