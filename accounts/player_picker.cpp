/*
 * Runs a modal dialog over playerList and leaves the choice in two globals. makePicker lays out
 * the captions and list for the mode, and pickPlayer repeats the dialog until it is cancelled or
 * an acceptable line is chosen. The line is copied out, so the choice does not depend on the
 * list's string staying alive.
 */
#include "accounts/player_picker.h"

#include <cstring>
#include <string>

#include "accounts/ui_support.h"
#include "common/lists.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/list_viewer.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "tui/window.h"

char pickedLine[kPlayerLineSize] = {};
uint16_t lastPickedIndex = 0;

namespace {

constexpr char kHorizontal = '\xC4';
constexpr char kCorner = '\xBF';
constexpr char kVertical = '\xB3';

// A caption of 25 characters: the words, a line leading right to a corner over its mark
// column, and the verticals of the captions stacked below it.
std::string caption(const char* words, int lines, int verticals) {
    // The parts must add up to 25: "Referees" has 8 + 14 + 1 + 2, "ProgramManager" 14 + 6 + 1 + 4.
    // Changing a word means changing its line length too, or the corner leaves its mark column.
    return words + std::string(lines, kHorizontal) + kCorner + std::string(verticals, kVertical);
}

TDialog* makePicker(PickerMode mode, const char* title, TListBox*& list) {
    // w moves the right edge of the list and s makes room for two more captions. The list ends
    // before column 34, 32 or 29, which cuts the line after the fifth mark, after the third, or
    // before the first.
    const int w = mode == pkAccount ? 2 : mode == pkReferee ? 0 : -3;
    const int s = mode == pkAccount ? 2 : 0;
    auto* d = new TDialog(TRect(16, 1, 49 + w, 22), title);
    if (mode == pkAccount) {
        d->insert(new TStaticText(TRect(9, 1, 34, 2), caption("Create Bet", 14, 0)));
        d->insert(new TStaticText(TRect(9, 2, 34, 3), caption("Create Category", 8, 1)));
    }
    if (mode != pkInvitation) {
        d->insert(new TStaticText(TRect(9, 1 + s, 32 + s, 2 + s), caption("Referees", 14, 2)));
        d->insert(
            new TStaticText(TRect(9, 2 + s, 32 + s, 3 + s), caption("AccountManagers", 6, 3)));
        d->insert(new TStaticText(TRect(9, 3 + s, 32 + s, 4 + s), caption("ProgramManager", 6, 4)));
    } else {
        d->insert(new TStaticText(TRect(9, 2, 32, 3), "Send invitations to:"));
    }
    TScrollBar* bar = d->standardScrollBar(sbVertical | sbHandleKeyboard);
    list = new TListBox(TRect(1, 4 + s, 32 + w, 16), 1, bar);
    d->insert(list);
    d->insert(new TButton(TRect(4, 18, 13, 20), "~C~ancel", cmCancel, bfNormal));
    d->insert(new TButton(TRect(16, 18, 25, 20), "~O~K", cmOK, bfDefault));

    list->newList(playerList);
    // The list scrolls to the remembered item, so that Enter never acts on a player out of sight.
    list->focusItemNum(lastPickedIndex);
    return d;
}

bool isReferee(const char* line) {
    // The third mark is at index 29, so the length is checked before it is read.
    return std::strlen(line) > kPlayerLineMarks + 2 && line[kPlayerLineMarks + 2] == 'X';
}

}  // namespace

uint16_t pickPlayer(PickerMode mode, const char* title) {
    TListBox* list = nullptr;
    TDialog* d = makePicker(mode, title, list);
    if (!TProgram::application->validView(d)) return cmCancel;
    uint16_t command;
    for (;;) {
        command = TProgram::application->execView(d);
        if (command == cmCancel) break;
        const char* line = playerList ? playerList->at(list->focused) : nullptr;
        if (!line) {
            command = cmCancel;  // an empty list offers nothing to choose
            break;
        }
        // Stored before the referee check, so a refused line also becomes the remembered one, even
        // if the user then cancels.
        lastPickedIndex = static_cast<uint16_t>(list->focused);
        // Copies at most 39 characters, leaving the last byte as the terminator; strncpy fills the
        // rest with NULs, so nothing of a longer earlier line remains.
        std::strncpy(pickedLine, line, sizeof pickedLine - 1);
        if (mode != pkReferee || isReferee(pickedLine)) break;
        showError("Not a referee!  Choose again....");
    }
    destroy(d);
    return command;
}
