// Clusters: items laid out top to bottom in columns as high as the view, each " [X] text" or
// " (•) text" with an optional ~X~ hot letter. Up/Down (and Left/Right across columns) move the
// selection, Space presses the selected item, Alt+hot letter (or the plain one while the cluster
// is focused or the focused view leaves it unused) focuses the cluster and presses that item;
// a click presses the item under the mouse. A disabled item is drawn in the disabled colour and
// can be neither pressed nor selected. Data: a 16-bit word (dataSize 2).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tui/view.h"

class TCluster : public TView {
public:
    TCluster(const TRect& bounds, std::initializer_list<std::string_view> items);

    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette& getPalette() const override;

    size_t dataSize() const override { return 2; }
    void getData(void* rec) override;
    void setData(const void* rec) override;

    virtual bool mark(int item) const = 0;
    virtual void press(int item) = 0;
    virtual void movedTo(int item) { (void)item; }

    // Bit k of mask stands for item k (items 0-31).
    void setButtonState(uint32_t mask, bool enable);
    bool buttonState(int item) const;

    std::vector<std::string> strings;
    uint16_t value = 0;
    int sel = 0;

protected:
    // icon: the five cells before each text; its middle cell shows marker for marked items.
    void drawBox(std::string_view icon, uint8_t marker);

private:
    int count() const { return static_cast<int>(strings.size()); }
    int column(int item) const;     // x of the item's column
    int columnEnd(int item) const;  // x where the next column starts
    int row(int item) const { return size.y > 0 ? item % size.y : 0; }
    int findSel(TPoint local) const;
    void moveSel(int to, int step = 1);
    uint32_t enableMask = 0xFFFFFFFF;
};

// Check boxes: bit k of the value is item k.
class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;
    void draw() override;
    bool mark(int item) const override;
    void press(int item) override;
};

// Radio buttons: the value is the index of the chosen item; moving the selection chooses.
class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;
    void draw() override;
    bool mark(int item) const override;
    void press(int item) override;
    void movedTo(int item) override;
    void setData(const void* rec) override;
};
