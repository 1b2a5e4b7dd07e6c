// Bet records read ahead in blocks, without locks, for a walk that passes over most of what it
// reads: the browser filters on these copies and locks (and reads again) only the bets it is
// about to show. A copy is as old as the block it came from, so a walk drops the block whenever
// it stops for a lock or for the player.
#pragma once

#include <cstdint>
#include <vector>

#include "bets/bet_record.h"
#include "wagering/scan_rules.h"

class BetReadAhead {
public:
    BetReadAhead();

    // The bytes of record n as the file held them when its block was read; a new block starting
    // at n is read when n lies outside the one held. nullptr when the file ends before n or
    // refuses the read (a share that keeps other clients from reading a locked range).
    const uint8_t* record(int16_t n);
    void drop();

private:
    static constexpr int kRecords = 192;
    std::vector<uint8_t> block;
    int16_t first = 0;
    int count = 0;  // whole records held
};

// The fields a scan tests, from a record's bytes.
BetScanFields decodeScanFields(const uint8_t bytes[kBetRecordSize]);
