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

// Reads setupPath into setupRecord. When the file cannot be opened, or is empty (never
// written), sets the defaults and saves them. A file shorter than the record is damaged: the
// settings would be whatever memory held where the bytes are missing. Then setupRecord takes
// the defaults with new accounts disallowed, setupDamaged() is true, and nothing is written to
// the file until a load finds it whole again.
void loadSetup();
// True when the last load found the setup file damaged.
bool setupDamaged();
// Says which file is damaged: "The setup file <path> is damaged." (platform::showMessage).
void reportSetupDamaged();
// Writes setupRecord (scrambled) to setupPath under the lock of bytes 0-31, in a transaction
// (joining the caller's). False when nothing stays written: the file is damaged (setupDamaged(),
// which callers check first to say so), the current action was abandoned (platform::
// actionAbandoned(); the caller says so), or a failure the transaction has said ("Unable to
// write setup file.", "The data files cannot be locked.").
bool saveSetup();
// System / Configure: the dialog in which the Program Manager edits the record.
void runSystemConfiguration();
