// Faults a station meets on purpose, injected through the platform's transfer hook: a short
// read or write, a full disk, or a stop in the middle of an action while it holds a lock (for a
// test to kill it there).
#pragma once

#include <string>
#include <vector>

#include "tests/stress/station/station_log.h"

struct Fault {
    enum Kind { shortRead, shortWrite, fullDisk, stopHolding } kind;
    std::string target;   // a data file's name, or the lock of stopHolding
    long count;           // the transfer it strikes: the count-th of its kind on the file, from 1;
                          // for stopHolding, the writes made while holding the lock that pass first
    long bytes;           // fullDisk: the bytes that still fit
    std::string holding;  // when not empty, only transfers made while holding this lock count
};

// Parses "FILE:N[@LOCK]" (shortRead, shortWrite), "FILE:N[:BYTES][@LOCK]" (fullDisk) or
// "LOCK[:SKIP]" (stopHolding). LOCK is one of record-0, shown-bet, notice-mutex,
// names-header. False when the text does not say one.
bool parseFault(Fault::Kind kind, const std::string& text, Fault& fault);

// Installs the hook that strikes each fault once; every strike is logged. A stop logs "stopped
// holding LOCK" and then waits for ever.
void installFaults(const std::vector<Fault>& faults, StationLog& log);
