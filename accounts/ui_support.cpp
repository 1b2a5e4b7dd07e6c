/*
 * Shows error boxes, and ends the program when a login dialog is refused or no application exists
 * to check it.
 */
#include "accounts/ui_support.h"

#include "platform/system.h"
#include "tui/dialog.h"
#include "tui/message_box.h"
#include "tui/program.h"

void showError(const std::string& text) {
    messageBox(text, mfError | mfOKButton);
}

void checkLoginDialog(TDialog* dialog) {
    if (!TProgram::application || !TProgram::application->validView(dialog)) {
        platform::exitProgram(254);
    }
}
