// Accounts written straight into a names file, and a stored record read back, for tests that
// start from accounts already open or check what was stored.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "accounts/names_file.h"
#include "accounts/player_record.h"
#include "common/scramble.h"

inline PlayerRecord playerRecord(const char* name, const char* password, uint16_t privileges,
                                 float freeFunds = 100.0f, float staked = 0.0f) {
    PlayerRecord r{};
    std::strncpy(r.name, name, kPlayerNameSize - 2);
    r.passwordLength = static_cast<uint8_t>(strnlen(password, kPasswordSize));
    std::memcpy(r.password, password, r.passwordLength);
    r.privileges = privileges;
    r.freeFunds = freeFunds;
    r.staked = staked;
    return r;
}

inline std::string storedRecord(const PlayerRecord& r) {
    uint8_t bytes[kPlayerRecordSize];
    encodePlayerRecord(r, bytes);
    scrambleRecord(bytes, kPlayerRecordSize);
    return std::string(reinterpret_cast<const char*>(bytes), kPlayerRecordSize);
}

// The bytes of a names file holding records, with count (default: their number) at its head.
inline std::string namesFile(const std::vector<PlayerRecord>& records, int count = -1) {
    if (count < 0) count = static_cast<int>(records.size());
    std::string out{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (const PlayerRecord& r : records) out += storedRecord(r);
    return out;
}

// Record id as the names file holds it.
inline PlayerRecord recordInFile(const std::vector<uint8_t>& file, int id) {
    uint8_t bytes[kPlayerRecordSize] = {};
    const size_t at = playerRecordOffset(id);
    if (file.size() >= at + kPlayerRecordSize) std::memcpy(bytes, &file[at], kPlayerRecordSize);
    unscrambleRecord(bytes, kPlayerRecordSize);
    return decodePlayerRecord(bytes);
}
