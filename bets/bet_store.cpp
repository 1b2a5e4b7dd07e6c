#include "bets/bet_store.h"

#include <string>

#include "common/panel_texts.h"
#include "platform/system.h"
#include "platform/user_message.h"

namespace {

[[noreturn]] void failFatally(const char* message) {
    platform::showMessage(platform::MessageKind::error, message);
    // Other stations must not wait for a station that is gone.
    betFile().unlockAll();
    platform::abortProgram();
}

void readRecord(int n, uint8_t bytes[kBetRecordSize]) {
    if (betFile().readAt(betRecordOffset(n), bytes, kBetRecordSize) !=
        static_cast<long>(kBetRecordSize)) {
        failFatally("Unable to read bet file.");
    }
}

void writeRecord(int n, const uint8_t bytes[kBetRecordSize]) {
    if (betFile().writeAt(betRecordOffset(n), bytes, kBetRecordSize) !=
        static_cast<long>(kBetRecordSize)) {
        failFatally("Unable to write bet file.");
    }
}

}  // namespace

BetStatus lockStatus(platform::LockResult result) {
    switch (result) {
        case platform::LockResult::granted:
            return BetStatus::ok;
        case platform::LockResult::lost:
            return BetStatus::lockLost;
        default:
            return BetStatus::abandoned;
    }
}

BetStatus reportLockFailure(BetStatus status) {
    if (status == BetStatus::abandoned) {
        platform::showLockFailure(platform::LockResult::abandoned);
    } else if (status == BetStatus::lockLost) {
        platform::showLockFailure(platform::LockResult::lost);
    }
    return status;
}

BetRecord readBet(int n) {
    uint8_t bytes[kBetRecordSize];
    readRecord(n, bytes);
    return decodeBetRecord(bytes);
}

ContinuationRecord readContinuation(int n) {
    uint8_t bytes[kBetRecordSize];
    readRecord(n, bytes);
    return decodeContinuationRecord(bytes);
}

BetFileHeader readBetHeader() {
    uint8_t bytes[kBetRecordSize];
    readRecord(0, bytes);
    return decodeBetFileHeader(bytes);
}

void writeBet(int n, const BetRecord& bet) {
    uint8_t bytes[kBetRecordSize];
    encodeBetRecord(bet, bytes);
    writeRecord(n, bytes);
}

void writeContinuation(int n, const ContinuationRecord& record) {
    uint8_t bytes[kBetRecordSize];
    encodeContinuationRecord(record, bytes);
    writeRecord(n, bytes);
}

void writeBetHeader(const BetFileHeader& header) {
    uint8_t bytes[kBetRecordSize];
    encodeBetFileHeader(header, bytes);
    writeRecord(0, bytes);
}

platform::LockResult lockBetRecord(int n) {
    return betFile().lock(betRecordOffset(n), kBetRecordSize);
}

platform::LockResult lockBetRecordFor(int n, int timeoutMs) {
    return betFile().lockFor(betRecordOffset(n), kBetRecordSize, timeoutMs);
}

void unlockBetRecord(int n) {
    betFile().unlock(betRecordOffset(n), kBetRecordSize);
}

BetStatus reportDamage() {
    platform::showMessage(platform::MessageKind::error, "The bet file is damaged.");
    return BetStatus::damaged;
}

BetStatus reportFull() {
    platform::showMessage(platform::MessageKind::error, "The bet file is full.");
    return BetStatus::full;
}

void showUnsettledCount(int count) {
    outcomesText = std::to_string(count);
    redrawInfoPanel();
}
