/*
 * Builds a modal dialog around the lines already gathered in wagerList and returns once the user
 * closes it.
 */
#include "wagering/wagers_window.h"

#include "bets/bet_buffer.h"
#include "common/lists.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/list_viewer.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"

void showWagerList() {
    auto* d = new TDialog(TRect(8, 1, 68, 22), "Wagers");
    d->insert(new TStaticText(TRect(3, 1, 52, 2),
                              betBuffer.kind == bkPool
                                  ? "#  Name                   Choice"
                                  : "#  Name                        For      Against"));
    TScrollBar* bar = d->standardScrollBar(sbVertical | sbHandleKeyboard);
    auto* list = new TListBox(TRect(1, 2, 54, 16), 1, bar);
    d->insert(list);
    d->insert(new TButton(TRect(16, 18, 25, 20), "~O~K", cmOK, bfDefault));
    list->newList(wagerList);
    // executeDialog destroys the dialog and the views inserted in it, so nothing is deleted here;
    // nullptr means no data is copied in or out.
    TProgram::application->executeDialog(d, nullptr);
}
