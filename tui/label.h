// TLabel: the caption of another view (its link). Clicking it, Alt+its hot letter, or the plain
// hot letter that the focused view leaves unused focuses the link; it shows highlighted while the
// link has the focus. Only the first row is drawn, from the second column.
#pragma once

#include "tui/static_text.h"

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, std::string_view aText, TView* aLink);

    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette& getPalette() const override;

    TView* link;
    bool light = false;

private:
    void focusLink(TEvent& event);
};
