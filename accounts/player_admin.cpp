/*
 * Runs two commands on an account chosen from the player list: one displays it, the other edits
 * it. Both read the record from the names file once the choice is made, without a lock. The editor
 * keeps the values it displayed beside those the user left in the dialog and hands both over for
 * storing. The privileges of the logged-in player decide whether password and Program Manager
 * items are offered.
 */
#include "accounts/player_admin.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "accounts/player_edit.h"
#include "accounts/player_picker.h"
#include "accounts/ui_support.h"
#include "common/amount_line.h"
#include "platform/printf_text.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/program.h"
#include "tui/static_text.h"

namespace {

// The bit is tested as a mask, so an entry combining several bits would be listed when just one of
// them is set.
struct PrivilegeName {
    uint16_t bit;
    const char* text;
};

// In the order Player Info lists them.
constexpr PrivilegeName kPrivilegeNames[] = {
    {pvProgramManager, "Program Manager"},
    {pvAccountsManager, "Accounts Manager"},
    {pvReferee, "Referee"},
    {pvCreateCategories, "Create Categories"},
    {pvCreateBets, "Create Bets"},
};

// The common start of both commands: the chosen id and its record as the file holds it.
bool pickAccount(const char* title, int& id, PlayerRecord& record) {
    if (pickPlayer(pkAccount, title) != cmOK) return false;
    id = playerIdOfLine(pickedLine);
    // A negative id would wrap to a huge file offset. The upper bound is the table's size, not
    // playerCount, so an id past the last record reads as an empty account.
    if (id < 0 || id >= kMaxPlayers) return false;
    readPlayerRecord(id, record);
    return true;
}

// row is the next free line and moves only when something is printed. With the password line and
// all five privileges, the privileges take rows 6 to 10, free funds row 12 and staked row 14,
// which stays above the button at row 17.
TDialog* makePlayerInfo(int id, const PlayerRecord& record) {
    auto* d = new TDialog(TRect(14, 2, 66, 22), "Player Info");
    int row = 2;
    auto text = [&](int left, int right, int height, const std::string& s) {
        d->insert(new TStaticText(TRect(left, row, right, row + height), s));
    };
    text(4, 48, 2, platform::printfText("ID#       : %d", id));
    ++row;
    // The precision caps how many characters are taken from the name; the width pads a shorter one
    // to 25.
    text(4, 48, 2, platform::printfText("Name      : %-25.26s", record.name));
    ++row;
    if (CurrentPlayer.privileges & pvProgramManager) {
        // The length byte comes from the file and may exceed the field, so it is capped as
        // passwordMatches does. Only asterisks are shown.
        const int length = std::min<int>(record.passwordLength, kPasswordSize);
        text(4, 48, 2, "Password  : " + std::string(length, '*'));
        ++row;
    }
    ++row;
    // row stays put after this label, so the first privilege lands on the same line, to its right.
    text(4, 34, 1, "Privilege:");
    for (const PrivilegeName& p : kPrivilegeNames) {
        if (!(record.privileges & p.bit)) continue;
        text(16, 42, 2, p.text);
        ++row;
    }
    ++row;
    text(4, 34, 2,
         platform::printfText("Free funds: $%-8.2f", static_cast<double>(record.freeFunds)));
    row += 2;
    text(4, 34, 2, platform::printfText("Staked    : $%-8.2f", static_cast<double>(record.staked)));
    d->insert(new TButton(TRect(20, 17, 26, 19), "~O~K", cmOK, bfDefault));
    return d;
}

}  // namespace

void showPlayerData() {
    int id;
    PlayerRecord record;
    // After a cancelled pick neither id nor record has been set, so nothing below may use them.
    if (!pickAccount("Player Data", id, record)) return;
    TDialog* d = makePlayerInfo(id, record);
    TProgram::application->execView(d);
    destroy(d);
}

void editPlayers() {
    int id;
    PlayerRecord record;
    if (!pickAccount("Edit Players", id, record)) return;
    // No lock is held while the dialog is open, so another station may change the record
    // meanwhile. This copy tells what the edits started from.
    const PlayerEditFields shown = editFieldsOf(record);

    auto* d = new TDialog(TRect(14, 2, 66, 22), "Edit Player Info");
    auto* name = new TInputLine(TRect(18, 2, 44, 3), 25);
    d->insert(name);
    d->insert(new TLabel(TRect(4, 2, 16, 3), "Name      :", name));
    auto* password = new TInputLine(TRect(18, 4, 44, 5), 13);
    password->setMasked(true);
    d->insert(password);
    // A hidden line is still filled and read back below, so the password shown is passed on as it
    // was.
    if (!(CurrentPlayer.privileges & pvProgramManager)) password->hide();
    d->insert(new TLabel(TRect(4, 4, 16, 5), "Password  :", password));
    // The record's privileges are assigned to value unchanged, so item n stands for bit n. The
    // order of these texts must follow the bits, the reverse of the order in kPrivilegeNames.
    auto* privileges =
        new TCheckBoxes(TRect(8, 7, 34, 12), {"Create ~B~ets", "Create ~C~ategories", "~R~eferee",
                                              "~A~ccounts Manager", "~P~rogram Manager"});
    d->insert(privileges);
    // Only a Program Manager grants or revokes Program Manager (item 4 is that bit).
    if (!(CurrentPlayer.privileges & pvProgramManager)) {
        // Disabling the box does not clear its bit: value still carries it, so an account that is
        // a Program Manager stays one after this edit.
        privileges->setButtonState(pvProgramManager, false);
    }
    d->insert(new TLabel(TRect(4, 6, 16, 7), "Privilege:", privileges));
    auto* freeFunds = new TAmountLine(TRect(18, 15, 28, 16), 9, "Free funds");
    d->insert(freeFunds);
    d->insert(new TLabel(TRect(4, 15, 18, 16), "Free funds: $", freeFunds));
    auto* staked = new TAmountLine(TRect(18, 17, 28, 18), 9, "Staked");
    d->insert(staked);
    d->insert(new TLabel(TRect(4, 17, 18, 18), "Staked    : $", staked));
    d->insert(new TButton(TRect(38, 13, 48, 15), "~C~ancel", cmCancel, bfDefault));
    d->insert(new TButton(TRect(38, 17, 48, 19), "~O~K    ", cmOK, bfDefault));

    name->setText(shown.name);
    password->setText(shown.password);
    privileges->value = shown.privileges;
    freeFunds->show(shown.freeFunds);
    staked->show(shown.staked);

    const uint16_t command = TProgram::application->execView(d);
    // The input lines are destroyed with the dialog, so their contents must be copied out first.
    // After Cancel the copy is simply dropped.
    PlayerEditFields edited{name->text(), password->text(),
                            static_cast<uint16_t>(privileges->value), freeFunds->text(),
                            staked->text()};
    destroy(d);
    if (command == cmCancel) return;

    PlayerRecord written;
    reportRecordChange(storePlayerEdits(id, shown, edited, written));
}
