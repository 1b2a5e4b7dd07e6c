#include "accounts/player_record.h"

#include <cstring>

namespace {

void putU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t getU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void putF32(uint8_t* p, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

float getF32(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

}  // namespace

void encodePlayerRecord(const PlayerRecord& record, uint8_t bytes[kPlayerRecordSize]) {
    std::memcpy(bytes + offsetof(PlayerRecord, name), record.name, kPlayerNameSize);
    bytes[offsetof(PlayerRecord, passwordLength)] = record.passwordLength;
    std::memcpy(bytes + offsetof(PlayerRecord, password), record.password, kPasswordSize);
    bytes[offsetof(PlayerRecord, reserved)] = record.reserved;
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
