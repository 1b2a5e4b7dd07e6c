/*
 * An input line that remembers the text it last showed, so that only an amount the user altered is
 * tested against the line's width when OK is pressed.
 */
#include "common/amount_line.h"

#include <utility>

#include "common/amounts.h"
#include "tui/events.h"
#include "tui/message_box.h"

TAmountLine::TAmountLine(const TRect& bounds, int bufSize, std::string name)
    : TInputLine(bounds, bufSize), name(std::move(name)) {}

void TAmountLine::show(const std::string& text) {
    setText(text);
    // Read back from the line, not copied from the argument, so that changed() compares what the
    // line really holds.
    shown = TInputLine::text();
}

void TAmountLine::setData(const void* rec) {
    TInputLine::setData(rec);
    shown = text();
}

bool TAmountLine::valid(uint16_t command) {
    if (command != cmOK || !changed() || amountFits(parseAmount(text()), static_cast<size_t>(maxLen))) {
        return TInputLine::valid(command);
    }
    const AmountBounds bounds = amountBounds(static_cast<size_t>(maxLen));
    messageBox(name + " must lie between " + groupedAmount(bounds.lowest) + " and " +
                   groupedAmount(bounds.highest) + ".",
               mfError | mfOKButton);
    // Typing replaces the amount refused.
    select();
    selectAll(true);
    return false;
}
