/*
 * Picks the message box for a failed lock: a warning for abandoned, the error for any other
 * result.
 */
#include "shell/lock_messages.h"

#include "tui/message_box.h"

void showLockFailure(platform::LockResult result) {
    if (result == platform::LockResult::abandoned) {
        messageBox("The action was abandoned: another station holds the data.",
                   mfWarning | mfOKButton);
    } else {
        messageBox("The data files cannot be locked.", mfError | mfOKButton);
    }
}
