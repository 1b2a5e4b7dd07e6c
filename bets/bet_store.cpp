/*
 * Carries whole records between the bet file and their structs, each through a buffer on the stack
 * and the matching encoder or decoder. Short reads end the program inside readRecord, so the read
 * functions have no failure result, while short writes come back as false for the caller's
 * transaction. Locks are separate calls on the same byte range; reading and writing take none
 * themselves. Most of the report functions return the status that fits their message, so a caller
 * can show and return it in one statement.
 */
#include "bets/bet_store.h"

#include <string>

#include "common/panel_texts.h"
#include "platform/journal.h"
#include "platform/printf_text.h"
#include "platform/system.h"
#include "platform/user_message.h"

namespace {

[[noreturn]] void failFatally(const char* message) {
    // Other stations must not wait for a station that is gone, nor for its message box.
    platform::releaseJournalForAbort();
    betFile().unlockAll();
    platform::showMessage(platform::MessageKind::error, message);
    platform::abortProgram();
}

// When this returns, all 344 bytes are filled, which is why its callers decode the buffer without
// a check.
void readRecord(int n, uint8_t bytes[kBetRecordSize]) {
    if (betFile().readAt(betRecordOffset(n), bytes, kBetRecordSize) !=
        static_cast<long>(kBetRecordSize)) {
        failFatally("Unable to read bet file.");
    }
}

// A short write is returned and not fatal, because the transaction around it can still be rolled
// back.
bool writeRecord(int n, const uint8_t bytes[kBetRecordSize]) {
    return betFile().writeAt(betRecordOffset(n), bytes, kBetRecordSize) ==
           static_cast<long>(kBetRecordSize);
}

// A dead station's half-done change, now rolled back, explains what a reader found.
bool undoneForReader() {
    bool undone = false;
    platform::recoverJournal(&undone);
    if (undone) {
        platform::showMessage(
            platform::MessageKind::information,
            "A change that another station left unfinished has been undone. Please try again.");
    }
    return undone;
}

}  // namespace

BetStatus lockStatus(platform::LockResult result) {
    switch (result) {
        case platform::LockResult::granted:
            return BetStatus::ok;
        case platform::LockResult::lost:
            return BetStatus::lockLost;
        // busy, which the timed and single-attempt locks can give, ends up here too. A caller that
        // wants to answer it with reportInUse must test for it before converting.
        default:
            return BetStatus::abandoned;
    }
}

// Statuses other than the two lock failures, ok included, pass through without a message.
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
    // The header occupies record 0 at the full record size, so it shares the reading path of the
    // bets.
    readRecord(0, bytes);
    return decodeBetFileHeader(bytes);
}

bool writeBet(int n, const BetRecord& bet) {
    uint8_t bytes[kBetRecordSize];
    encodeBetRecord(bet, bytes);
    return writeRecord(n, bytes);
}

bool writeContinuation(int n, const ContinuationRecord& record) {
    uint8_t bytes[kBetRecordSize];
    encodeContinuationRecord(record, bytes);
    return writeRecord(n, bytes);
}

bool writeBetHeader(const BetFileHeader& header) {
    uint8_t bytes[kBetRecordSize];
    encodeBetFileHeader(header, bytes);
    return writeRecord(0, bytes);
}

platform::LockResult lockBetRecord(int n) {
    // The range is exactly one record, so neighbours never overlap: record 2 covers bytes 688 to
    // 1031 and record 3 starts at 1032.
    return betFile().lock(betRecordOffset(n), kBetRecordSize);
}

platform::LockResult lockBetRecordFor(int n, int timeoutMs) {
    return betFile().lockFor(betRecordOffset(n), kBetRecordSize, timeoutMs);
}

platform::LockResult tryLockBetRecord(int n) {
    return betFile().tryLock(betRecordOffset(n), kBetRecordSize);
}

void unlockBetRecord(int n) {
    // The range must be the same as in the three lock functions above, since it is what identifies
    // the hold to end.
    betFile().unlock(betRecordOffset(n), kBetRecordSize);
}

BetStatus reportDamage() {
    reportFoundDamage("The bet file is damaged.");
    // Returned even after a successful rollback: what the caller has read dates from before it, so
    // the operation must start again.
    return BetStatus::damaged;
}

void reportFoundDamage(const char* text) {
    if (!undoneForReader()) platform::showMessage(platform::MessageKind::error, text);
}

BetStatus reportFull() {
    platform::showMessage(platform::MessageKind::error, "The bet file is full.");
    return BetStatus::full;
}

BetStatus reportInUse(int n) {
    platform::showMessage(platform::MessageKind::warning,
                          platform::printfText("Bet #%d is in use at another station.", n));
    return BetStatus::inUse;
}

void showUnsettledCount(int count) {
    // The text is set before the repaint, which would otherwise show the previous count.
    outcomesText = std::to_string(count);
    redrawInfoPanel();
}
