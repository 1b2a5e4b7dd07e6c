#include "bets/bet_file.h"

#include <cstring>

#include "platform/little_endian.h"
#include "shell/paths.h"

using platform::getI16;
using platform::putI16;

namespace {

platform::SharedFile file;

}  // namespace

void encodeBetFileHeader(const BetFileHeader& header, uint8_t bytes[kBetRecordSize]) {
    putI16(bytes + offsetof(BetFileHeader, lastRecord), header.lastRecord);
    putI16(bytes + offsetof(BetFileHeader, categoryCount), header.categoryCount);
    for (int c = 0; c < kMaxCategories; ++c) {
        putI16(bytes + offsetof(BetFileHeader, categoryHead) + 2 * c, header.categoryHead[c]);
        putI16(bytes + offsetof(BetFileHeader, categoryTail) + 2 * c, header.categoryTail[c]);
    }
    putI16(bytes + offsetof(BetFileHeader, settledHead), header.settledHead);
    putI16(bytes + offsetof(BetFileHeader, settledTail), header.settledTail);
    putI16(bytes + offsetof(BetFileHeader, unsettledCount), header.unsettledCount);
    std::memcpy(bytes + offsetof(BetFileHeader, reserved), header.reserved, sizeof header.reserved);
}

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

platform::SharedFile& betFile() {
    return file;
}

bool openBetFile() {
    if (file.isOpen()) return true;
    if (file.open(betsPath, false)) return true;
    if (!file.open(betsPath, true)) return false;
    // Only an empty file gets its header: another station may have created it just now.
    if (file.lock(0, kBetRecordSize) != platform::LockResult::granted) return true;
    if (file.size() == 0) {
        const uint8_t zero[kBetRecordSize] = {};
        file.writeAt(0, zero, kBetRecordSize);
    }
    file.unlock(0, kBetRecordSize);
    return true;
}

void closeBetFile() {
    file.close();
}

BetFileHeader readBetFileHeader() {
    uint8_t bytes[kBetRecordSize] = {};
    if (file.readAt(0, bytes, kBetRecordSize) != static_cast<long>(kBetRecordSize)) {
        return BetFileHeader{};
    }
    return decodeBetFileHeader(bytes);
}
