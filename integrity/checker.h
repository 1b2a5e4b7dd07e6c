// A whole check of a data directory.
#pragma once

#include <optional>
#include <string>

#include "integrity/report.h"
#include "integrity/snapshot.h"

namespace check {

// Every invariant over one moment's bytes of the files.
Report checkSnapshot(const Snapshot& snapshot);

// Reads and checks the files of directory (empty, or ending in "/"). Stations at work break an
// invariant for a moment (a wager's slot is stored before its stake is booked), so a broken
// one is read again a few times, a moment apart, until the files stop changing or hold sound
// data; the report is that of the last read, whose bytes go to checked when it is given.
// nullopt, with error, when a file cannot be read or the moment between changes was not had
// within waitSeconds (readSnapshot).
std::optional<Report> checkDirectory(const std::string& directory, ReadError& error,
                                     Snapshot* checked = nullptr,
                                     int waitSeconds = kDefaultWaitSeconds);

}  // namespace check
