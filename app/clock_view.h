// The clock in the top right corner of the desktop, over the information panel's first row.
#pragma once

#include <string>

#include "platform/clock.h"
#include "tui/view.h"

class TClockView : public TView {
public:
    explicit TClockView(const TRect& bounds);
    void draw() override;
    // Reads the clock; redraws only when the text changed (called from idle).
    virtual void update();

    const std::string& text() const { return curText; }

private:
    std::string curText;
    std::string lastText;
};

// The first 19 characters of the run-time library's date text: "Wed Jun 03 09:05:07".
std::string clockText(const platform::LocalTime& t);
