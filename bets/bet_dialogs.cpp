/*
 * Builds the three dialogs and runs them until their input is accepted. Each make function returns
 * a new dialog that the caller owns until runUntilAccepted destroys it. The values travel through
 * one data record: loaded once, read back after each pass and judged by the caller's take.
 */
#include "bets/bet_dialogs.h"

#include "accounts/ui_support.h"
#include "bets/bet_record.h"
#include "bets/categories.h"
#include "platform/system.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/memo.h"
#include "tui/program.h"
#include "tui/static_text.h"

namespace {

// The 13 characters of YYYY/MM/DD-HH and one more.
constexpr int kStampBuffer = 14;
constexpr int kOddsBuffer = 5;
constexpr int kPoolFieldBuffer = 8;

// A date field: typing replaces the characters of the stamp in place.
TInputLine* dateLine(int row) {
    auto* line = new TInputLine(TRect(18, row, 34, row + 1), kStampBuffer);
    line->setOverwrite(true);
    return line;
}

}  // namespace

TDialog* makeBetDialog(const char* author) {
    auto* d = new TDialog(TRect(1, 1, 80, 22), "Create a Bet");
    d->insert(new TStaticText(TRect(4, 1, 34, 2), "Author:"));
    d->insert(new TStaticText(TRect(12, 1, 44, 2), author));
    d->insert(new TStaticText(TRect(4, 2, 14, 3), "Category:"));
    d->insert(new TStaticText(TRect(14, 2, 34, 3), currentCategoryLine));
    auto* proposition = new TMemo(TRect(8, 4, 68, 8), kPropositionSize);
    d->insert(proposition);
    // A label is given the control it names, so the control has to be created first.
    d->insert(new TLabel(TRect(30, 3, 38, 4), "Outcome", proposition));
    auto* access = new TCheckBoxes(TRect(4, 9, 40, 11), {"~P~rivate (specify participants)",
                                                         "~S~ecret (wagers not displayed)"});
    d->insert(access);
    d->insert(new TLabel(TRect(4, 8, 26, 9), "Access", access));
    auto* odds = new TRadioButtons(TRect(42, 9, 76, 13),
                                   {"~E~ven odds", "Fi~x~ed odds", "~F~loating odds", "~P~ool"});
    d->insert(odds);
    d->insert(new TLabel(TRect(42, 8, 66, 9), "Odds", odds));
    // Sits on the row above the first date field, one column in from the fields' left edge at 18.
    d->insert(new TStaticText(TRect(19, 12, 34, 13), "YYYY/MM/DD-HH"));
    TInputLine* start = dateLine(13);
    d->insert(start);
    d->insert(new TLabel(TRect(4, 13, 16, 14), "Start Date:", start));
    TInputLine* end = dateLine(14);
    d->insert(end);
    d->insert(new TLabel(TRect(4, 14, 16, 15), "End Date  :", end));
    TInputLine* settlement = dateLine(15);
    d->insert(settlement);
    d->insert(new TLabel(TRect(4, 15, 16, 16), "Settlement:", settlement));
    d->insert(new TButton(TRect(16, 17, 24, 19), "~O~K", cmOK, bfDefault));
    d->insert(new TButton(TRect(36, 17, 44, 19), "~C~ancel", cmCancel, bfNormal));
    // Comes after all the inserts, so that the dialog opens with the proposition selected.
    proposition->select();
    return d;
}

TDialog* makeFixedOddsDialog() {
    auto* d = new TDialog(TRect(16, 4, 49, 14), "Fixed Odds");
    // Inserted before the odds in favor although it stands to their right: the order of insertion,
    // not the position, sets the Tab order.
    auto* against = new TInputLine(TRect(20, 4, 28, 5), kOddsBuffer);
    d->insert(against);
    d->insert(new TLabel(TRect(14, 4, 17, 5), "to", against));
    d->insert(new TButton(TRect(12, 6, 20, 8), "~O~K", cmOK, bfDefault));
    auto* inFavour = new TInputLine(TRect(4, 4, 12, 5), kOddsBuffer);
    d->insert(inFavour);
    d->insert(new TLabel(TRect(4, 2, 30, 3), "Enter the odds in favor:", inFavour));
    return d;
}

TDialog* makePoolSizeDialog() {
    auto* d = new TDialog(TRect(4, 4, 64, 18), "Pool Size");
    auto* outcomes = new TInputLine(TRect(4, 2, 16, 3), kPoolFieldBuffer);
    d->insert(outcomes);
    d->insert(
        new TLabel(TRect(4, 1, 58, 2), "How many outcomes are possible? (max 365)", outcomes));
    auto* stake = new TInputLine(TRect(4, 5, 16, 6), kPoolFieldBuffer);
    d->insert(stake);
    d->insert(new TLabel(TRect(4, 4, 48, 5), "How much is the bet?", stake));
    // Two independent boxes, so all four combinations can be chosen.
    d->insert(new TCheckBoxes(TRect(4, 7, 50, 9), {"Multiple ~b~ettors allowed per outcome",
                                                   "Multiple ~o~utcomes allowed per bettor"}));
    d->insert(new TButton(TRect(12, 10, 20, 12), "~O~K", cmOK, bfDefault));
    return d;
}

// take gets no arguments, so it has to reach the record behind data by itself. The pointer d is
// dead after either return.
bool runUntilAccepted(TDialog* d, void* data,
                      const std::function<std::vector<std::string>()>& take) {
    if (!TProgram::application->validView(d)) platform::exitProgram(254);
    // Outside the loop: loading again after a refusal would wipe out what the user typed.
    d->setData(data);
    for (;;) {
        // Leaves before getData, so a cancelled first pass does not touch data; after a refused
        // pass, data still holds the refused values.
        if (TProgram::application->execView(d) == cmCancel) break;
        // Must come before take, which judges the record and not the controls.
        d->getData(data);
        const std::vector<std::string> messages = take();
        if (messages.empty()) {
            destroy(d);
            return true;
        }
        for (const std::string& message : messages) showError(message);
    }
    destroy(d);
    return false;
}
