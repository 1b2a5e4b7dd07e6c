// System / Configure: the Program Manager edits the setup record.
#include <cstring>
#include <new>

#include "common/amount_line.h"
#include "common/amounts.h"
#include "common/setup_record.h"
#include "platform/system.h"
#include "platform/user_message.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/dialog.h"
#include "tui/label.h"
#include "tui/program.h"

namespace {

constexpr int kMoneyLength = kStartingMoneyWidth;

// The dialog's data, in the insertion order of its data-carrying controls.
#pragma pack(push, 1)
struct ConfigurationData {
    uint16_t options;  // bit 0 disallow new accounts, bits 1.. the privilege template
    char startingMoney[kMoneyLength + 1];
};
#pragma pack(pop)
static_assert(sizeof(ConfigurationData) == 13);
static_assert(offsetof(ConfigurationData, startingMoney) == 2);

TDialog* makeDialog() {
    auto* d = new (std::nothrow) TDialog(TRect(4, 1, 68, 16), "System Configuration");
    if (!d) return nullptr;
    auto* options = new TCheckBoxes(
        TRect(4, 3, 52, 7),
        {"Disallow New Accounts", "Create Bet Privilege for New Accounts",
         "Create Category Privilege for New Accounts", "Referee Bet Privilege for New Accounts"});
    d->insert(options);
    d->insert(new TLabel(TRect(4, 2, 35, 3), "Options", options));
    auto* money = new TAmountLine(TRect(22, 10, 36, 11), kMoneyLength + 1, "Starting money");
    d->insert(money);
    d->insert(new TLabel(TRect(4, 10, 22, 11), "Starting money: $", money));
    d->insert(new TButton(TRect(50, 9, 60, 11), "Cancel", cmCancel, bfNormal));
    d->insert(new TButton(TRect(50, 12, 60, 14), "~O~K", cmOK, bfDefault));
    return d;
}

}  // namespace

void runSystemConfiguration() {
    TDialog* dialog = makeDialog();
    if (!dialog) platform::exitProgram(255);

    loadSetup();  // another station may have changed it
    if (setupDamaged()) {
        reportSetupDamaged();
        destroy(dialog);
        return;
    }
    ConfigurationData data{};
    data.options = static_cast<uint16_t>(setupRecord.newAccountPrivileges << 1 |
                                         setupRecord.disallowNewAccounts);
    const std::string money = startingMoneyText(setupRecord.startingMoney);
    std::memcpy(data.startingMoney, money.c_str(), money.size() + 1);

    // A dialog that fails the validity check counts as cancelled. The money line refuses an
    // amount it could not show again; its text left as shown keeps the amount stored.
    if (TProgram::application->executeDialog(dialog, &data) == cmCancel) return;
    setupRecord.newAccountPrivileges = static_cast<uint16_t>(data.options >> 1);
    setupRecord.disallowNewAccounts = data.options & 1;
    if (money != data.startingMoney) setupRecord.startingMoney = parseMoney(data.startingMoney);
    if (!saveSetup() && platform::actionAbandoned()) {
        platform::showLockFailure(platform::LockResult::abandoned);
    }
}
