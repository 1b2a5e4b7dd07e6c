// The five data files of a directory as one moment's bytes.
#pragma once

#include <optional>
#include <string>

#include "platform/read_only_file.h"

namespace check {

constexpr const char* kSetupFile = "wg_setup.dat";
constexpr const char* kNamesFile = "wg_names.dat";
constexpr const char* kCategoriesFile = "wg_cats.dat";
constexpr const char* kBetsFile = "wg_bets.dat";
constexpr const char* kNoticeFile = "wg_note.dat";

struct Snapshot {
    platform::FileBytes setup;
    platform::FileBytes names;
    platform::FileBytes categories;
    platform::FileBytes bets;
    platform::FileBytes notices;  // empty when no notice was ever written

    bool operator==(const Snapshot&) const = default;
};

// Why a file could not be read: "cannot read <path>: <reason>".
struct ReadError {
    std::string message;
};

// Reads the files of directory (empty, or ending in "/"). Each file is read in one pass under
// the shared lock of the range its writers lock for a change: the bet file's header record, the
// names file's count, the notice file's mutex. Every file but the notice file must exist.
std::optional<ReadError> readSnapshot(const std::string& directory, Snapshot& snapshot);

}  // namespace check
