// wg_bets.dat: an array of 344-byte records; record 0 is the header. Opened at the first
// login and kept open for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/shared_file.h"

constexpr size_t kBetRecordSize = 344;
constexpr int kMaxCategories = 64;

struct BetFileHeader {
    int16_t lastRecord;                    // highest record number handed out so far
    int16_t categoryCount;                 // number of categories
    int16_t categoryHead[kMaxCategories];  // oldest unsettled bet per category, 0 = none
    int16_t categoryTail[kMaxCategories];  // newest unsettled bet per category, 0 = none
    int16_t settledHead;                   // oldest bet of the settled chain, 0 = empty
    int16_t settledTail;                   // newest bet of the settled chain
    int16_t unsettledCount;                // bets created and not yet settled
    uint8_t reserved[78];
};
static_assert(sizeof(BetFileHeader) == kBetRecordSize);
static_assert(offsetof(BetFileHeader, lastRecord) == 0);
static_assert(offsetof(BetFileHeader, categoryCount) == 2);
static_assert(offsetof(BetFileHeader, categoryHead) == 4);
static_assert(offsetof(BetFileHeader, categoryTail) == 132);
static_assert(offsetof(BetFileHeader, settledHead) == 260);
static_assert(offsetof(BetFileHeader, settledTail) == 262);
static_assert(offsetof(BetFileHeader, unsettledCount) == 264);
static_assert(offsetof(BetFileHeader, reserved) == 266);

// The little-endian file bytes of a header and back.
void encodeBetFileHeader(const BetFileHeader& header, uint8_t bytes[kBetRecordSize]);
BetFileHeader decodeBetFileHeader(const uint8_t bytes[kBetRecordSize]);

// The open handle of the bet file.
platform::SharedFile& betFile();

// Opens betsPath, or creates it and writes a header of zero bytes. False when it can be
// neither opened nor created; true at once when it is open already.
bool openBetFile();
void closeBetFile();

// Reads the header without a lock; a file too short for it gives an all-zero header.
BetFileHeader readBetFileHeader();
