// Shared pieces of the accounts' headless tests: accounts written straight into the names file,
// the stored records read back, and screen searches.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/names_file.h"
#include "accounts/player_record.h"
#include "shell/scramble.h"
#include "shell/setup_record.h"
#include "tests/ui/app_fixture.h"
#include "tui/memory_backend.h"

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

inline std::string setupFile(uint16_t privileges, bool disallowNewAccounts) {
    SetupRecord r = defaultSetup();
    r.newAccountPrivileges = privileges;
    r.disallowNewAccounts = disallowNewAccounts ? 1 : 0;
    SetupBytes bytes = encodeSetup(r);
    scrambleRecord(bytes.data(), bytes.size());
    return std::string(bytes.begin(), bytes.end());
}

inline bool shows(const MemoryBackend& s, std::string_view text) {
    return s.text().find(text) != std::string::npos;
}

// Screen row and column of a text, {-1, -1} when it is not shown.
inline TPoint whereShown(const MemoryBackend& s, std::string_view cp437) {
    for (int y = 0; y < s.screen().height; ++y) {
        if (int x = s.find(y, cp437); x >= 0) return {x, y};
    }
    return {-1, -1};
}
