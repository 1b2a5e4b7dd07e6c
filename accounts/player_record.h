// One account of the names file: 50 bytes, stored scrambled as a whole.
#pragma once

#include <cstddef>
#include <cstdint>

// Privilege bits of PlayerRecord::privileges (and of the setup record's new-account template).
enum : uint16_t {
    pvCreateBets = 0x01,
    pvCreateCategories = 0x02,
    pvReferee = 0x04,
    pvAccountsManager = 0x08,
    pvProgramManager = 0x10,
};

constexpr size_t kPlayerRecordSize = 50;
constexpr size_t kPlayerNameSize = 26;
constexpr size_t kPasswordSize = 12;

#pragma pack(push, 1)
struct PlayerRecord {
    char name[kPlayerNameSize];    // NUL-terminated and NUL-padded, at most 24 characters
    uint8_t passwordLength;        // 0..12
    char password[kPasswordSize];  // NUL-padded, no terminator at 12 characters
    uint8_t reserved;              // 0; ends a 12-character password read as a string
    uint16_t privileges;
    float freeFunds;
    float staked;
};
#pragma pack(pop)

static_assert(sizeof(PlayerRecord) == kPlayerRecordSize);
static_assert(offsetof(PlayerRecord, name) == 0);
static_assert(offsetof(PlayerRecord, passwordLength) == 26);
static_assert(offsetof(PlayerRecord, password) == 27);
static_assert(offsetof(PlayerRecord, reserved) == 39);
static_assert(offsetof(PlayerRecord, privileges) == 40);
static_assert(offsetof(PlayerRecord, freeFunds) == 42);
static_assert(offsetof(PlayerRecord, staked) == 46);

// The plain (unscrambled) little-endian file bytes of a record and back.
void encodePlayerRecord(const PlayerRecord& record, uint8_t bytes[kPlayerRecordSize]);
PlayerRecord decodePlayerRecord(const uint8_t bytes[kPlayerRecordSize]);
