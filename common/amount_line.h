// An input line for an amount of money that its dialog shows again with two decimals. When OK
// ends the dialog, text the user changed must be a number the line can show again; otherwise a
// message names the bounds ("Starting money must lie between -999,999.94 and 9,999,999.00.")
// and the line takes the focus. Text left as it was shown passes: it stands for the amount
// stored, which the dialog keeps.
#pragma once

#include <cstdint>
#include <string>

#include "tui/input_line.h"

class TAmountLine : public TInputLine {
public:
    // name begins the message; the line holds bufSize - 1 characters.
    TAmountLine(const TRect& bounds, int bufSize, std::string name);

    // The text as the dialog shows it, remembered to tell a change.
    void show(const std::string& text);
    void setData(const void* rec) override;
    bool changed() const { return text() != shown; }

    bool valid(uint16_t command) override;

private:
    std::string name;
    std::string shown;
};
