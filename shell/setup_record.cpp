/*
 * Keeps one setup record in memory and moves it to and from its file. Saving goes from record to
 * plain little-endian bytes, then scrambled bytes, then file; loading runs the same steps
 * backwards. The encode and decode functions know only the plain layout, so file bytes must be
 * unscrambled before decoding and scrambled after encoding. When the file cannot be opened for
 * loading, the defaults go into the global record first, because saving takes its data from there.
 */
#include "shell/setup_record.h"

#include <cstring>

#include "platform/shared_file.h"
#include "shell/paths.h"
#include "shell/scramble.h"

SetupRecord setupRecord = defaultSetup();

namespace {

void putU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t getU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

// memcpy takes the bits out because reading a float through an integer pointer is undefined. The
// shifts then fix the byte order whatever the host's own: 100.0f is 0x42C80000 and is stored as 00
// 00 C8 42.
void putFloat(uint8_t* at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

float getFloat(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

SetupBytes encodeSetup(const SetupRecord& record) {
    SetupBytes bytes{};
    std::memcpy(bytes.data(), record.reserved, sizeof record.reserved);
    putU16(&bytes[offsetof(SetupRecord, newAccountPrivileges)], record.newAccountPrivileges);
    putFloat(&bytes[offsetof(SetupRecord, startingMoney)], record.startingMoney);
    putU16(&bytes[offsetof(SetupRecord, disallowNewAccounts)], record.disallowNewAccounts);
    return bytes;
}

SetupRecord decodeSetup(const SetupBytes& bytes) {
    SetupRecord record{};
    std::memcpy(record.reserved, bytes.data(), sizeof record.reserved);
    record.newAccountPrivileges = getU16(&bytes[offsetof(SetupRecord, newAccountPrivileges)]);
    record.startingMoney = getFloat(&bytes[offsetof(SetupRecord, startingMoney)]);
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

void loadSetup() {
    platform::SharedFile file;
    if (!file.open(setupPath, false)) {
        setupRecord = defaultSetup();
        saveSetup();
        return;
    }
    // A short file leaves the rest of the buffer as the record held it, unnoticed.
    SetupBytes bytes = encodeSetup(setupRecord);
    file.readAt(0, bytes.data(), bytes.size());
    unscrambleRecord(bytes.data(), bytes.size());
    setupRecord = decodeSetup(bytes);
}

void saveSetup() {
    SetupBytes bytes = encodeSetup(setupRecord);
    // Scrambling works on the local bytes, so setupRecord itself stays plain.
    scrambleRecord(bytes.data(), bytes.size());
    platform::SharedFile file;
    if (!file.open(setupPath, true)) return;
    file.lock(0, kSetupRecordSize);
    file.writeAt(0, bytes.data(), bytes.size());
    file.unlock(0, kSetupRecordSize);
}
