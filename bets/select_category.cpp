/*
 * Runs the category list as a modal dialog and turns the chosen line into a result number.
 * selectCategory lends the shared categoryList one special entry for the time of the dialog and
 * takes it out again before returning. Choosing that entry while creating leads to newCategory,
 * which asks for a name and hands it to createCategory. Both dialogs are destroyed here once they
 * have run.
 */
#include "bets/select_category.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "accounts/current_player.h"
#include "accounts/ui_support.h"
#include "bets/categories.h"
#include "bets/category_creation.h"
#include "common/lists.h"
#include "common/panel_texts.h"
#include "platform/user_message.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/list_viewer.h"
#include "tui/message_box.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"

namespace {

// Both texts fill positions 0 to 25 and put -1 at position 26, where a category line has its
// number, so resultOf needs no special case.
constexpr char kCreateEntry[] = " ** Create a Category **  -1";
constexpr char kScanEntry[] = " ** Scan All Categories **-1";
constexpr int kCancelled = -1;

// The New Category dialog: -1 when cancelled, else what the creation gives.
int newCategory() {
    auto* d = new TDialog(TRect(14, 10, 64, 22), "New Category");
    d->insert(new TButton(TRect(13, 9, 19, 11), "~O~K", cmOK, bfDefault));
    auto* line = new TInputLine(TRect(6, 5, 32, 6), kCategoryNameLength + 1);
    d->insert(line);
    d->insert(new TLabel(TRect(4, 3, 46, 4), "Please enter a name for the new category:", line));
    if (!TProgram::application->validView(d)) return kCancelled;
    line->select();  // typing goes to the line, not to the OK button listed first
    const uint16_t command = TProgram::application->execView(d);
    // The text is copied out first, because the input line goes away with its dialog.
    const std::string typed = line->text();
    destroy(d);
    if (command == cmCancel) return kCancelled;

    const CategoryCreation creation = createCategory(typed);
    switch (creation.outcome) {
        case CategoryOutcome::created:
            return creation.number + 1;
        case CategoryOutcome::lockLost:
            platform::showLockFailure(platform::LockResult::lost);
            return 0;
        case CategoryOutcome::abandoned:
            platform::showLockFailure(platform::LockResult::abandoned);
            return 0;
        // These outcomes have either shown their own message or, for a blank name, need none.
        default:
            return 0;
    }
}

// The category number at position 26 of a line, plus 1: 0 for the special entries.
int resultOf(const char* line) {
    // A line ending in " 7" gives 8, and the special entries' -1 gives 0.
    return std::atoi(line + 26) + 1;
}

}  // namespace

int selectCategory(bool creating) {
    auto* d = new TDialog(TRect(16, 4, 45, 20), "Select Category");
    d->insert(new TButton(TRect(12, 13, 18, 15), "~O~K", cmOK, bfDefault));
    TScrollBar* bar = d->standardScrollBar(sbVertical | sbHandleKeyboard);
    auto* list = new TListBox(TRect(1, 1, 28, 12), 1, bar);
    d->insert(list);

    const char* special = newStr(creating ? kCreateEntry : kScanEntry);
    categoryList->insert(special);
    list->newList(categoryList);

    int result = kCancelled;
    bool cancelled = true;
    // With no categories yet, creating still opens the dialog, since its special entry is the way
    // to make the first one.
    if (creating || stationCategoryCount != 0) {
        if (TProgram::application->validView(d)) {
            cancelled = TProgram::application->execView(d) == cmCancel;
        } else {
            d = nullptr;  // destroyed by the check
        }
    } else {
        messageBox("No Categories yet created...", mfWarning | mfOKButton);
    }
    if (!cancelled) {
        // Copied rather than pointed to, as the chosen line may be the special entry, which is
        // freed below.
        std::snprintf(currentCategoryLine, sizeof currentCategoryLine, "%s",
                      categoryList->at(list->focused));
        result = resultOf(currentCategoryLine);
    }
    // Relies on the special entry being first in the list; it starts with a blank, which trimming
    // removes from category names. Without the privilege, result keeps the 0 that resultOf gave.
    if (creating && !cancelled && list->focused == 0) {
        if (CurrentPlayer.privileges & pvCreateCategories) {
            result = newCategory();
        } else {
            messageBox("No Create Category privilege....", mfWarning | mfOKButton);
        }
    }

    categoryList->free(special);
    if (d) destroy(d);
    // Taken after newCategory, which may have raised the count.
    categoriesText = std::to_string(stationCategoryCount);
    redrawInfoPanel();
    return result;
}
