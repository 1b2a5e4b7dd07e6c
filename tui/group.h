// TGroup: a view made of views. Insertion order is the Tab order and the drawing order (later
// views lie in front). Keyboard and command events go to the pre-process views, the focused
// view, then the post-process views; mouse events to the front-most view under the mouse;
// broadcasts to every view.
#pragma once

#include <functional>
#include <vector>

#include "tui/view.h"

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;  // deletes the views it holds

    // Inserts in front of all (or behind target when given); the view takes no focus unless it
    // is the first selectable one or selects on top (windows).
    void insert(TView* p);
    void insertBefore(TView* p, TView* target);
    void remove(TView* p);

    // Back to front (insertion order). Safe against views removed by the action.
    void forEach(const std::function<void(TView*)>& action);
    TView* firstThat(const std::function<bool(TView*)>& test);
    TView* first() const { return subviews.empty() ? nullptr : subviews.front(); }
    TView* last() const { return subviews.empty() ? nullptr : subviews.back(); }
    int indexOf(const TView* p) const;  // -1 when absent
    const std::vector<TView*>& views() const { return subviews; }

    enum SelectMode { normalSelect, enterSelect, leaveSelect };
    void setCurrent(TView* p, SelectMode mode);
    // Keeps the current view while it can take the focus, else focuses the first that can.
    void resetCurrent();
    // Next (or previous) visible, enabled, selectable view in Tab order, wrapping around.
    TView* findNext(bool backwards) const;
    void selectNext(bool backwards);
    // selectNext after the current view agrees to lose the focus (valid(cmReleasedFocus)).
    bool focusNext(bool backwards);

    void draw() override;
    void changeBounds(const TRect& bounds) override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    uint16_t execute() override;
    uint16_t execView(TView* p);
    void endModal(uint16_t command) override;
    virtual void eventError(TEvent& event);
    bool valid(uint16_t command) override;
    uint16_t getHelpCtx() override;

    size_t dataSize() const override;
    void getData(void* rec) override;
    void setData(const void* rec) override;

    TView* current = nullptr;
    // Writes of the views inside are limited to this rectangle (own coordinates).
    TRect clip;
    enum Phase { phFocused, phPreProcess, phPostProcess };
    Phase phase = phFocused;
    uint16_t endState = 0;

    // Set only on the root group (the program): the cells the views draw into.
    ScreenBuffer* buffer = nullptr;

private:
    friend class TView;
    bool canFocus(const TView* p) const;
    std::vector<TView*> subviews;
    TPoint layoutSize;  // the size the views inside were last laid out for
};
