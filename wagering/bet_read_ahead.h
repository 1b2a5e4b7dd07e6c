// Bet records read ahead in blocks, without record locks, for a walk that passes over most of
// what it reads: the browser filters on these copies and locks (and reads again) only the bets
// it is about to show. It reads each block under the write lock taken shared
// (platform::ReadingLock), so that what the walk reads (links, continuation records) is never a
// live writer's half-done change; the lock is held for one step, the blocks read within a
// millisecond, so that a pending writer waits no longer. A copy is as old as the block it came
// from, so a walk drops the block, and the lock with it, whenever it stops for a record lock, a
// message or the player.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "bets/bet_record.h"
#include "platform/journal.h"
#include "wagering/scan_rules.h"

class BetReadAhead {
public:
    BetReadAhead();

    // The bytes of record n as the file held them when its block was read; a new block starting
    // at n is read when n lies outside the one held. nullptr when the file ends before n or
    // refuses the read (a share that keeps other clients from reading a locked range), and when
    // the moment between changes was not had: then lockResult() says why.
    const uint8_t* record(int16_t n);
    platform::LockResult lockResult() const { return lockResult_; }
    // Forgets the block and lets go of the write lock.
    void drop();

private:
    static constexpr int kRecords = 192;
    std::vector<uint8_t> block;
    int16_t first = 0;
    int count = 0;  // whole records held
    platform::LockResult lockResult_ = platform::LockResult::granted;
    std::optional<platform::ReadingLock> betweenChanges;
    std::chrono::steady_clock::time_point lockedAt;
};

// The fields a scan tests, from a record's bytes.
BetScanFields decodeScanFields(const uint8_t bytes[kBetRecordSize]);
