/*
 * Collects typed passwords in one shared buffer while the screen shows asterisks, and lets the
 * logged-in player replace his password. The input line fills the buffer key by key, and the
 * dialog code reads it once the dialog has ended. Since all password lines share that buffer, it
 * must be cleared before each entry and copied out before the next.
 */
#include "accounts/password.h"

#include <algorithm>
#include <cstring>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "accounts/ui_support.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/label.h"
#include "tui/program.h"
#include "tui/static_text.h"

// Twelve characters and a closing zero.
char passwordBuffer[13] = {};
uint16_t passwordCount = 0;

void clearPasswordBuffer() {
    passwordCount = 0;
    std::memset(passwordBuffer, 0, sizeof passwordBuffer);
}

std::string enteredPassword() {
    return std::string(passwordBuffer, passwordCount);
}

void TPasswordLine::handleEvent(TEvent& event) {
    if (event.what == evKeyDown && event.keyDown.keyCode < 0x100) {
        if (event.keyDown.charCode >= ' ') {
            // Once the buffer is full a further character is not kept, but it is still turned into
            // an asterisk below, so it never shows.
            if (passwordCount < kPasswordSize) {
                passwordBuffer[passwordCount++] = static_cast<char>(event.keyDown.charCode);
                passwordBuffer[passwordCount] = '\0';
            }
            event.keyDown.charCode = '*';
            event.keyDown.keyCode = '*';
        } else if (event.keyDown.keyCode == kbBack && passwordCount > 0) {
            // Without the check for a count above 0, the unsigned count would wrap to 65535 and
            // the zero would land outside the buffer.
            passwordBuffer[--passwordCount] = '\0';
        }
    }
    // The base class acts last, when the event already carries the asterisk instead of the
    // character.
    TInputLine::handleEvent(event);
}

namespace {

// The New Password dialog; the confirmation text is inserted for the second entry.
struct NewPasswordDialog {
    TDialog* dialog;
    TPasswordLine* line;
};

NewPasswordDialog makeNewPasswordDialog() {
    auto* d = new TDialog(TRect(20, 10, 58, 22), "New Password");
    d->insert(new TButton(TRect(14, 9, 20, 11), "~O~K", cmOK, bfDefault));
    auto* line = new TPasswordLine(TRect(10, 5, 26, 6), 13);
    d->insert(line);
    d->insert(new TLabel(TRect(4, 3, 34, 4), "Please enter a new password:", line));
    return {d, line};
}

}  // namespace

void changePassword() {
    NewPasswordDialog nd = makeNewPasswordDialog();
    if (!TProgram::application->validView(nd.dialog)) return;
    nd.line->select();  // typing goes to the line, not to the OK button listed first
    clearPasswordBuffer();
    if (TProgram::application->execView(nd.dialog) == cmCancel) {
        destroy(nd.dialog);
        return;
    }
    // Copied out because the second entry reuses the buffer.
    const std::string first = enteredPassword();
    if (first.empty()) {
        destroy(nd.dialog);
        return;
    }
    nd.dialog->insert(
        new TStaticText(TRect(4, 1, 34, 2), std::string(1, kCentreText) + "RE-ENTER TO CONFIRM"));
    nd.line->setText("");
    nd.line->select();
    clearPasswordBuffer();
    // The ending command is not looked at: the comparison decides. first is not empty here, so an
    // empty second entry cannot match.
    TProgram::application->execView(nd.dialog);
    destroy(nd.dialog);
    // This comparison is exact, unlike the login's: "Secret" does not confirm "secret".
    if (enteredPassword() != first) {
        showError("Password not confirmed.");
        return;
    }

    reportRecordChange(storePassword(first));
}

RecordChange storePassword(const std::string& password) {
    const size_t length = std::min(password.size(), kPasswordSize);
    PlayerRecord record;
    return updatePlayerRecord(CurrentPlayer.id, record, [&](PlayerRecord& r) {
        // Clears what a longer old password would leave behind: after 8 characters are replaced by
        // 3, the other bytes are zero and passwordLength is 3.
        std::memset(r.password, 0, kPasswordSize);
        std::memcpy(r.password, password.data(), length);
        r.passwordLength = static_cast<uint8_t>(length);
    });
}
