// The five data files of a directory as one moment's bytes, with the change a station left half
// done in the change journal undone.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "integrity/report.h"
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
    UnfinishedChange unfinished;  // undone in the bytes above
    std::vector<std::string> strays;  // copies an interrupted compaction of the notices left

    bool operator==(const Snapshot&) const = default;
};

// Why a file could not be read: "cannot read <path>: <reason>", or "a station has held the
// write lock for N s" (timedOut) when the wait for the moment between changes ran out.
struct ReadError {
    std::string message;
    bool timedOut = false;
};

// How long a reader waits for the moment between changes unless told otherwise (--wait).
constexpr int kDefaultWaitSeconds = 30;

// Reads the files of directory (empty, or ending in "/") under the change journal's write lock
// taken shared (behind a pending writer, waiting at most waitSeconds), so that no live station is
// in the middle of a change meanwhile; each file also in one pass under the shared lock of the
// range its writers lock for a change: the bet file's header record, the names file's count, the
// notice file's mutex, each waited for a second at most (held outside a change: not waited for
// further). A journal that is not empty then holds a change left half done by a dead station:
// its entries are undone in the bytes read, last first, and named in unfinished, so that the
// checks see the files as the next station to start will leave them. The copies an interrupted
// compaction left (platform::isTempFileName) are named in strays. Nothing is written. Every
// file but the notice file must exist.
std::optional<ReadError> readSnapshot(const std::string& directory, Snapshot& snapshot,
                                      int waitSeconds = kDefaultWaitSeconds);

}  // namespace check
