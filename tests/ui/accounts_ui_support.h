// Shared pieces of the accounts' headless tests: the account records of names_file_bytes.h, a
// setup record written straight into its file, and screen searches.
#pragma once

#include <string>
#include <string_view>

#include "common/scramble.h"
#include "common/setup_record.h"
#include "tests/ui/app_fixture.h"
#include "tests/unit/names_file_bytes.h"
#include "tui/memory_backend.h"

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
