/*
 * Moves the setup record between memory and its file. Loading reads the stored bytes, unscrambles
 * them and then decodes them; saving encodes, scrambles and writes under a lock inside a
 * transaction. The two share the damaged flag: a load sets or clears it, and while it is set a
 * save refuses.
 */
#include "common/setup_record.h"

#include <cstring>

#include "common/paths.h"
#include "common/scramble.h"
#include "platform/journal.h"
#include "platform/little_endian.h"
#include "platform/shared_file.h"
#include "platform/user_message.h"

using platform::getF32;
using platform::getU16;
using platform::putF32;
using platform::putU16;

// Filled from constants, so it holds usable settings even before loadSetup runs.
SetupRecord setupRecord = defaultSetup();

SetupBytes encodeSetup(const SetupRecord& record) {
    SetupBytes bytes{};
    std::memcpy(bytes.data(), record.reserved, sizeof record.reserved);
    putU16(&bytes[offsetof(SetupRecord, newAccountPrivileges)], record.newAccountPrivileges);
    putF32(&bytes[offsetof(SetupRecord, startingMoney)], record.startingMoney);
    putU16(&bytes[offsetof(SetupRecord, disallowNewAccounts)], record.disallowNewAccounts);
    return bytes;
}

SetupRecord decodeSetup(const SetupBytes& bytes) {
    SetupRecord record{};
    std::memcpy(record.reserved, bytes.data(), sizeof record.reserved);
    record.newAccountPrivileges = getU16(&bytes[offsetof(SetupRecord, newAccountPrivileges)]);
    record.startingMoney = getF32(&bytes[offsetof(SetupRecord, startingMoney)]);
    record.disallowNewAccounts = getU16(&bytes[offsetof(SetupRecord, disallowNewAccounts)]);
    return record;
}

SetupRecord defaultSetup() {
    SetupRecord record{};
    record.newAccountPrivileges = 0xFFFF;
    record.startingMoney = 100.0f;
    record.disallowNewAccounts = 0;
    return record;
}

namespace {

bool damaged = false;

}  // namespace

void loadSetup() {
    // Cleared first because saveSetup refuses while it is set: a flag left by an earlier load
    // would stop the defaults from being written below.
    damaged = false;
    platform::SharedFile file;
    if (!file.open(setupPath, false) || file.size() == 0) {
        setupRecord = defaultSetup();
        saveSetup();
        return;
    }
    SetupBytes bytes{};
    // Surplus bytes past the record are ignored; a short read counts as damage.
    if (file.readAt(0, bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) {
        damaged = true;
        setupRecord = defaultSetup();
        setupRecord.disallowNewAccounts = 1;  // opening an account writes the setup file
        return;
    }
    unscrambleRecord(bytes.data(), bytes.size());
    setupRecord = decodeSetup(bytes);
}

bool setupDamaged() {
    return damaged;
}

void reportSetupDamaged() {
    platform::showMessage(platform::MessageKind::error,
                          "The setup file " + setupPath + " is damaged.");
}

bool saveSetup() {
    if (damaged) return false;
    SetupBytes bytes = encodeSetup(setupRecord);
    scrambleRecord(bytes.data(), bytes.size());
    constexpr const char* kUnwritten = "Unable to write setup file.";
    platform::Transaction transaction;
    platform::LockResult locked = transaction.begin();
    // Only a lost lock is announced here; other refusals return false silently and leave the
    // message to the caller.
    if (locked == platform::LockResult::lost) platform::showLockFailure(locked);
    if (locked != platform::LockResult::granted) return false;
    platform::SharedFile file;
    if (!file.open(setupPath, true)) {
        platform::failTransaction(kUnwritten);
        return false;
    }
    file.journalWrites(kUnwritten);
    locked = file.lock(0, kSetupRecordSize);
    if (locked != platform::LockResult::granted) {
        platform::failTransaction(
            locked == platform::LockResult::lost ? "The data files cannot be locked." : nullptr);
        return false;
    }
    const bool written =
        file.writeAt(0, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
    file.unlock(0, kSetupRecordSize);
    // After a short write the && skips the commit, so the transaction ends uncommitted.
    return written && transaction.commit();
}
