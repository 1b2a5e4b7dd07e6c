/*
 * Serves a walk's records from one block in memory, reading a new block only when the wanted
 * record lies outside it. Consecutive blocks share one reading lock until its step has run out.
 */
#include "wagering/bet_read_ahead.h"

#include <cstddef>

#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "platform/little_endian.h"

namespace {

// How long a scan holds the reading lock: a writer waits this long at most, and a scan of the
// 30,000-bet data takes it a few times.
constexpr auto kReadingStep = std::chrono::milliseconds(1);

}  // namespace

BetReadAhead::BetReadAhead() : block(static_cast<size_t>(kRecords) * kBetRecordSize) {}

const uint8_t* BetReadAhead::record(int16_t n) {
    if (n < first || n >= first + count) {
        // Emptied before anything can fail, so that after a nullptr the next call tries again,
        // even for the same n.
        first = n;
        count = 0;
        const auto now = std::chrono::steady_clock::now();
        // The age is tested only when a block is needed, so drop() must end the lock when the walk
        // pauses.
        if (betweenChanges && now - lockedAt >= kReadingStep) betweenChanges.reset();
        if (!betweenChanges) {
            lockedAt = now;
            betweenChanges.emplace();
            lockResult_ = betweenChanges->result();
            if (lockResult_ != platform::LockResult::granted) {
                betweenChanges.reset();
                return nullptr;
            }
        }
        const long read = betFile().tryReadAt(betRecordOffset(n), block.data(), block.size());
        // The division drops a partial record at the end of the file.
        count = read > 0 ? static_cast<int>(read / static_cast<long>(kBetRecordSize)) : 0;
        if (count == 0) return nullptr;
    }
    // Points into the block, which the next read overwrites.
    return &block[static_cast<size_t>(n - first) * kBetRecordSize];
}

void BetReadAhead::drop() {
    count = 0;
    betweenChanges.reset();
}

BetScanFields decodeScanFields(const uint8_t bytes[kBetRecordSize]) {
    using platform::getI16;
    return {getI16(bytes + offsetof(BetRecord, nextLink)),
            getI16(bytes + offsetof(BetRecord, category)),
            getI16(bytes + offsetof(BetRecord, author)),
            getI16(bytes + offsetof(BetRecord, referee)),
            bytes[offsetof(BetRecord, flags)],
            bytes[offsetof(BetRecord, state)]};
}
