// TStaticText: text shown in a dialog. Lines break at line feeds and wrap at the last blank that
// fits (a word longer than the view is cut); a line that starts with character 3 is centred, and
// so is every line after it. Only as many lines as the view is high are shown.
#pragma once

#include <string>
#include <string_view>

#include "tui/view.h"

// The character that asks for centred lines.
constexpr char kCentreText = 3;

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, std::string_view aText);

    void draw() override;
    const TPalette& getPalette() const override;
    virtual void getText(std::string& s) const { s = text; }

    std::string text;
};
