// The system-wide configuration record in wg_setup.dat: what a newly opened account receives
// and whether accounts may be opened at all. Stored scrambled, 32 bytes at offset 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct SetupRecord {
    uint8_t reserved[24];           // carried along unchanged
    uint16_t newAccountPrivileges;  // privilege word of a new account (bits as the player record)
    float startingMoney;            // free funds of a new account, dollars
    uint16_t disallowNewAccounts;   // non-zero: no new accounts at the login
};
#pragma pack(pop)
static_assert(sizeof(SetupRecord) == 32);
static_assert(offsetof(SetupRecord, newAccountPrivileges) == 24);
static_assert(offsetof(SetupRecord, startingMoney) == 26);
static_assert(offsetof(SetupRecord, disallowNewAccounts) == 30);

constexpr size_t kSetupRecordSize = sizeof(SetupRecord);
using SetupBytes = std::array<uint8_t, kSetupRecordSize>;

// The plain (unscrambled) little-endian file layout.
SetupBytes encodeSetup(const SetupRecord& record);
SetupRecord decodeSetup(const SetupBytes& bytes);
// Zero bytes, every privilege, $100.00, new accounts allowed.
SetupRecord defaultSetup();

// The one copy in memory; plain at all times.
extern SetupRecord setupRecord;

// Reads setupPath into setupRecord; when the file cannot be opened, sets the defaults and
// saves them.
void loadSetup();
// Writes setupRecord (scrambled) to setupPath under the lock of bytes 0-31. False when the
// current action was abandoned (nothing is written then); other failures go unreported.
bool saveSetup();
// System / Configure: the dialog in which the Program Manager edits the record.
void runSystemConfiguration();
