#include "accounts/login.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "accounts/account_opening.h"
#include "accounts/current_player.h"
#include "accounts/matching.h"
#include "accounts/names_file.h"
#include "accounts/password.h"
#include "accounts/player_lines.h"
#include "accounts/player_picker.h"
#include "accounts/ui_support.h"
#include "common/commands.h"
#include "common/panel_texts.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "platform/journal.h"
#include "platform/shared_file.h"
#include "platform/system.h"
#include "platform/user_message.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/program.h"
#include "tui/static_text.h"

namespace {

constexpr int kEndedByUser = 0;
constexpr int kCannotStart = 254;

// The dialogs list their OK button first; the typing goes to the line all the same, so that a
// name or password is never taken for the button's hot letter.

// Runs a login dialog that has already been checked and destroys it; the ending command.
uint16_t runOnce(TDialog* d) {
    uint16_t command = TProgram::application->execView(d);
    destroy(d);
    return command;
}

std::string centred(const char* text) {
    return std::string(1, kCentreText) + text;
}

// The login dialog; the name typed, or the program ends.
std::string askName() {
    auto* d = new TDialog(TRect(23, 10, 55, 22), "WAGORA Log In");
    d->insert(new TButton(TRect(12, 7, 18, 9), "~O~K", cmOK, bfDefault));
    auto* line = new TInputLine(TRect(3, 4, 29, 5), 24);
    d->insert(line);
    d->insert(new TLabel(TRect(4, 2, 26, 3), "Enter your full name:", line));
    checkLoginDialog(d);
    line->select();
    uint16_t command = TProgram::application->execView(d);
    std::string name = line->text();
    destroy(d);
    // A name of blanks only would open an account that every list shows as an empty line.
    const bool blank = name.find_first_not_of(' ') == std::string::npos;
    if (command == cmCancel || blank) platform::exitProgram(kEndedByUser);
    return name;
}

// The password dialog of the account found; the program ends on Cancel.
std::string askPassword(bool manager) {
    auto* d = new TDialog(TRect(20, 10, 58, 22), CurrentPlayer.name);
    d->insert(new TButton(TRect(14, 9, 20, 11), "~O~K", cmOK, bfDefault));
    if (manager) d->insert(new TStaticText(TRect(4, 1, 36, 2), centred("*** MANAGER ***")));
    auto* line = new TPasswordLine(TRect(10, 5, 26, 6), 13);
    d->insert(line);
    d->insert(new TLabel(TRect(4, 3, 36, 4), "Please enter your password:", line));
    checkLoginDialog(d);
    line->select();
    clearPasswordBuffer();
    if (runOnce(d) == cmCancel) platform::exitProgram(kEndedByUser);
    return enteredPassword();
}

// No account under the name and none may be opened: tell whom to ask, then end.
[[noreturn]] void noAccount(const std::string& typed) {
    auto* d = new TDialog(TRect(16, 10, 62, 22), typed);
    d->insert(new TButton(TRect(12, 8, 18, 10), "~O~K", cmOK, bfDefault));
    d->insert(new TStaticText(TRect(3, 3, 45, 4), "There is no account under this name."));
    char notify[64];
    if (playerLines[0]) {
        std::snprintf(notify, sizeof notify, "Please notify %24s", playerLines[0]);
    } else {
        // No account 0 to name (no account yet, or its name was emptied).
        std::snprintf(notify, sizeof notify, "Please notify the Program Manager");
    }
    d->insert(new TStaticText(TRect(3, 5, 45, 6), notify));
    d->insert(new TStaticText(TRect(3, 6, 45, 7), "to open an account."));
    checkLoginDialog(d);
    runOnce(d);
    platform::exitProgram(kEndedByUser);
}

// Asks whether to open an account and for its password twice; the password, or the program
// ends.
std::string askNewAccount(const std::string& typed) {
    auto* d = new TDialog(TRect(16, 10, 62, 22), typed);
    d->insert(new TButton(TRect(12, 7, 20, 9), "~Y~es", cmOK, bfDefault));
    d->insert(new TButton(TRect(28, 7, 36, 9), "~N~o", cmCancel, bfNormal));
    if (playerCount == 0) {
        d->insert(new TStaticText(TRect(3, 2, 45, 3), "Yours will be the first account"));
        d->insert(new TStaticText(TRect(3, 3, 45, 4), "and you will be the program manager."));
    } else {
        d->insert(new TStaticText(TRect(3, 2, 45, 3), "This appears to be your first time."));
    }
    d->insert(new TStaticText(TRect(3, 4, 45, 5), "Shall we open an account in your name?"));
    checkLoginDialog(d);
    if (runOnce(d) == cmCancel) platform::exitProgram(kEndedByUser);

    d = new TDialog(TRect(20, 10, 58, 22), "New Account");
    d->insert(new TButton(TRect(14, 9, 20, 11), "~O~K", cmOK, bfDefault));
    auto* line = new TPasswordLine(TRect(10, 5, 26, 6), 13);
    d->insert(line);
    d->insert(new TLabel(TRect(4, 3, 30, 4), "Please enter a password:", line));
    checkLoginDialog(d);
    line->select();
    clearPasswordBuffer();
    if (TProgram::application->execView(d) == cmCancel) {
        destroy(d);
        platform::exitProgram(kEndedByUser);
    }
    const std::string first = enteredPassword();
    if (first.empty()) {
        destroy(d);
        platform::exitProgram(kEndedByUser);
    }
    d->insert(new TStaticText(TRect(4, 1, 30, 2), centred("RE-ENTER TO CONFIRM")));
    line->setText("");
    line->select();
    clearPasswordBuffer();
    runOnce(d);  // Cancel leads to the comparison too
    if (enteredPassword() != first) {
        showError("Password not confirmed.");
        platform::exitProgram(kEndedByUser);
    }
    return first;
}

// The first login opens the data files, which stay open for the run: the application's files
// first (it also makes sure that byte-range locks work where they lie), then the names file.
void openDataFiles(const LoginFiles& files) {
    if (namesFileOpen()) return;
    if (!platform::openJournal()) {
        showError("Unable to open or create " + platform::journalPath() + ".");
        platform::exitProgram(kCannotStart);
    }
    if (files.open) files.open();
    if (!openNamesFile()) {
        showError("Unable to open or create " + namesPath + ".");
        platform::exitProgram(kCannotStart);
    }
}

void setCommandsFor(uint16_t privileges) {
    auto set = [](uint16_t command, bool enable) {
        if (enable) {
            TView::enableCommand(command);
        } else {
            TView::disableCommand(command);
        }
    };
    set(cmEditPlayers, privileges & pvAccountsManager);
    set(cmConfigure, privileges & pvProgramManager);
    set(cmCreateBet, privileges & pvCreateBets);
}

// The account whose name matched: its stored name and privileges (every one for account 0)
// become the logged-in player's once its password is given, or the program ends.
void logInTo(int id, const PlayerRecord& account) {
    std::memcpy(CurrentPlayer.name, account.name, sizeof CurrentPlayer.name);
    CurrentPlayer.name[sizeof CurrentPlayer.name - 1] = '\0';
    CurrentPlayer.privileges = id == 0 ? 0xFFFF : account.privileges;
    const std::string password = askPassword(id == 0);
    if (!passwordMatches(password.c_str(), account)) {
        showError("Sorry, wrong password...");
        platform::exitProgram(kEndedByUser);
    }
}

// A login that cannot go on without a lock ends the program.
[[noreturn]] void endForLock(platform::LockResult result) {
    platform::showLockFailure(result);
    platform::exitProgram(result == platform::LockResult::abandoned ? kEndedByUser : kCannotStart);
}

// Opens an account under the typed name and returns its id; when another station opened one
// under the name meanwhile, logs in to that one instead.
int openNewAccount(const std::string& typed, int knownCount) {
    const std::string password = askNewAccount(typed);
    int16_t id = -1;
    PlayerRecord account{};
    switch (openAccount(CurrentPlayer.name, password.c_str(), knownCount, id, account)) {
        case OpenAccountResult::opened:
            CurrentPlayer.privileges = account.privileges;
            break;
        case OpenAccountResult::nameTaken:
            logInTo(id, account);
            break;
        case OpenAccountResult::full:
            showError("No more accounts can be opened.");
            platform::exitProgram(kEndedByUser);
        case OpenAccountResult::lockLost:
            endForLock(platform::LockResult::lost);
        case OpenAccountResult::abandoned:
            endForLock(platform::LockResult::abandoned);
        case OpenAccountResult::namesDamaged:
            reportNamesFileDamaged();
            platform::exitProgram(kCannotStart);
        case OpenAccountResult::setupDamaged:
            reportSetupDamaged();
            platform::exitProgram(kCannotStart);
        case OpenAccountResult::unwritten:  // its transaction said which file
            platform::exitProgram(kCannotStart);
    }
    addPlayerLine(id, account);
    return id;
}

}  // namespace

void login(const LoginFiles& files) {
    std::memset(CurrentPlayer.name, 0, sizeof CurrentPlayer.name);
    const std::string typed = askName();
    std::strncpy(CurrentPlayer.name, typed.c_str(), sizeof CurrentPlayer.name - 1);

    openDataFiles(files);
    if (platform::actionAbandoned()) endForLock(platform::LockResult::abandoned);
    // A change that a station left half done when it died is undone before anything is read.
    const platform::LockResult recovered = platform::recoverJournal();
    if (recovered != platform::LockResult::granted) endForLock(recovered);
    readPlayerCount();
    if (playerCountDamaged()) {
        reportNamesFileDamaged();
        platform::exitProgram(kCannotStart);
    }
    clearPlayerLines();
    const int count = std::clamp<int>(playerCount, 0, kMaxPlayers);
    int found = -1;
    PlayerRecord account{};
    for (int id = 0; id < count; ++id) {
        PlayerRecord record;
        readPlayerRecord(id, record);
        if (found < 0 && nameMatches(typed.c_str(), record)) {
            found = id;
            account = record;
        }
        addPlayerLine(id, record);
    }

    if (found >= 0) {
        logInTo(found, account);
    } else if (setupRecord.disallowNewAccounts != 0) {
        noAccount(typed);
    } else {
        found = openNewAccount(typed, count);
    }

    playersText = std::to_string(static_cast<unsigned>(static_cast<uint16_t>(playerCount)));
    CurrentPlayer.id = static_cast<int16_t>(found);
    readPlayerRecord(found, CurrentPlayer.record);
    CurrentPlayer.freeFunds = CurrentPlayer.record.freeFunds;
    CurrentPlayer.staked = CurrentPlayer.record.staked;
    refreshMoneyTexts();
    setCommandsFor(CurrentPlayer.privileges);
    if (files.load) files.load();
    redrawInfoPanel();
}

void resetAccountsForTests() {
    CurrentPlayer = CurrentPlayerState{};
    // The lines themselves belong to the lists, whose owner frees them.
    std::fill(std::begin(playerLines), std::end(playerLines), nullptr);
    clearPasswordBuffer();
    lastPickedIndex = 0;
    pickedLine[0] = '\0';
    closeNamesFile();
}
