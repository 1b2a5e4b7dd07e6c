/*
 * Copies an account record field by field to and from its 50 file bytes. Both directions take
 * their offsets from the packed struct, whose layout the header's assertions pin, so a field added
 * or moved must be changed in both functions alike.
 */
#include "accounts/player_record.h"

#include <cstring>

#include "platform/little_endian.h"

using platform::getF32;
using platform::getU16;
using platform::putF32;
using platform::putU16;

void encodePlayerRecord(const PlayerRecord& record, uint8_t bytes[kPlayerRecordSize]) {
    // The whole array is copied, padding included, so a decoded record encodes to the same name
    // bytes.
    std::memcpy(bytes + offsetof(PlayerRecord, name), record.name, kPlayerNameSize);
    bytes[offsetof(PlayerRecord, passwordLength)] = record.passwordLength;
    std::memcpy(bytes + offsetof(PlayerRecord, password), record.password, kPasswordSize);
    bytes[offsetof(PlayerRecord, reserved)] = record.reserved;
    // Numbers go through the helpers to fix their byte order whatever the machine: privileges
    // 0x0012 is stored as 12 00.
    putU16(bytes + offsetof(PlayerRecord, privileges), record.privileges);
    putF32(bytes + offsetof(PlayerRecord, freeFunds), record.freeFunds);
    putF32(bytes + offsetof(PlayerRecord, staked), record.staked);
}

PlayerRecord decodePlayerRecord(const uint8_t bytes[kPlayerRecordSize]) {
    PlayerRecord record{};
    std::memcpy(record.name, bytes + offsetof(PlayerRecord, name), kPlayerNameSize);
    record.passwordLength = bytes[offsetof(PlayerRecord, passwordLength)];
    std::memcpy(record.password, bytes + offsetof(PlayerRecord, password), kPasswordSize);
    record.reserved = bytes[offsetof(PlayerRecord, reserved)];
    record.privileges = getU16(bytes + offsetof(PlayerRecord, privileges));
    record.freeFunds = getF32(bytes + offsetof(PlayerRecord, freeFunds));
    record.staked = getF32(bytes + offsetof(PlayerRecord, staked));
    return record;
}
