/*
 * Turns the flag bits into a dialog, runs it through the application and destroys it once the
 * command is held. The low two bits pick the title; higher bits pick buttons from a table.
 */
#include "tui/message_box.h"

#include <vector>

#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/program.h"
#include "tui/static_text.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 9;
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;

// Indexed by flags & 0x3, so the order must follow mfWarning to mfConfirmation.
const char* const kTitles[] = {"Warning", "Error", "Information", "Confirm"};

struct ButtonKind {
    uint16_t flag;
    const char* title;
    uint16_t command;
};
// Row order sets the buttons' left-to-right order, and the first one chosen becomes the default.
const ButtonKind kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

}  // namespace

uint16_t messageBox(std::string_view text, uint16_t flags) {
    if (!TProgram::application) return cmCancel;
    auto* dialog = new TDialog(TRect(0, 0, kWidth, kHeight), kTitles[flags & 0x3]);
    dialog->options |= ofCentered;
    dialog->insert(new TStaticText(TRect(3, 2, kWidth - 2, kHeight - 3), text));

    std::vector<const ButtonKind*> chosen;
    for (const ButtonKind& b : kButtons)
        if (flags & b.flag) chosen.push_back(&b);
    const int n = static_cast<int>(chosen.size());
    // Centres the row: three buttons take 3 * 10 + 2 * 2 = 34 columns, so x starts at (40 - 34) /
    // 2 = 3.
    int x = (kWidth - (n * kButtonWidth + (n - 1) * kButtonGap)) / 2;
    for (int i = 0; i < n; ++i) {
        dialog->insert(new TButton(TRect(x, kHeight - 3, x + kButtonWidth, kHeight - 1),
                                   chosen[i]->title, chosen[i]->command,
                                   i == 0 ? bfDefault : bfNormal));
        x += kButtonWidth + kButtonGap;
    }

    const uint16_t result = TProgram::application->execView(dialog);
    destroy(dialog);
    return result;
}
