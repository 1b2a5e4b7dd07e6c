// The bet file header's bytes, apart from the file itself so that tools that only read the
// file share them without the application.
#include <cstring>

#include "bets/bet_file.h"
#include "platform/little_endian.h"

using platform::getI16;
using platform::putI16;

// Each field goes to its own offset in BetFileHeader, so the struct's layout is the file's layout
// and moving a member changes the format.
void encodeBetFileHeader(const BetFileHeader& header, uint8_t bytes[kBetRecordSize]) {
    putI16(bytes + offsetof(BetFileHeader, lastRecord), header.lastRecord);
    putI16(bytes + offsetof(BetFileHeader, categoryCount), header.categoryCount);
    for (int c = 0; c < kMaxCategories; ++c) {
        // Heads and tails are two separate arrays of two-byte entries: category 3's head lies 6
        // bytes into categoryHead, its tail 6 bytes into categoryTail.
        putI16(bytes + offsetof(BetFileHeader, categoryHead) + 2 * c, header.categoryHead[c]);
        putI16(bytes + offsetof(BetFileHeader, categoryTail) + 2 * c, header.categoryTail[c]);
    }
    putI16(bytes + offsetof(BetFileHeader, settledHead), header.settledHead);
    putI16(bytes + offsetof(BetFileHeader, settledTail), header.settledTail);
    putI16(bytes + offsetof(BetFileHeader, unsettledCount), header.unsettledCount);
    // Copied as it stands, so whatever a read found in reserved survives a rewrite of the header.
    std::memcpy(bytes + offsetof(BetFileHeader, reserved), header.reserved, sizeof header.reserved);
}

// Mirrors encodeBetFileHeader: a field handled in only one of the two would be lost or left stale
// when record 0 is rewritten. Links and counts are returned as found, with no range check.
BetFileHeader decodeBetFileHeader(const uint8_t bytes[kBetRecordSize]) {
    BetFileHeader header{};
    header.lastRecord = getI16(bytes + offsetof(BetFileHeader, lastRecord));
    header.categoryCount = getI16(bytes + offsetof(BetFileHeader, categoryCount));
    for (int c = 0; c < kMaxCategories; ++c) {
        header.categoryHead[c] = getI16(bytes + offsetof(BetFileHeader, categoryHead) + 2 * c);
        header.categoryTail[c] = getI16(bytes + offsetof(BetFileHeader, categoryTail) + 2 * c);
    }
    header.settledHead = getI16(bytes + offsetof(BetFileHeader, settledHead));
    header.settledTail = getI16(bytes + offsetof(BetFileHeader, settledTail));
    header.unsettledCount = getI16(bytes + offsetof(BetFileHeader, unsettledCount));
    std::memcpy(header.reserved, bytes + offsetof(BetFileHeader, reserved), sizeof header.reserved);
    return header;
}
