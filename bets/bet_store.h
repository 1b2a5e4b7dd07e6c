// Records of wg_bets.dat by number, and their locks.
//
// Record n lies at byte n x 344 (a 32-bit offset) of the file the login opened (betFile()).
// Every access is one positioned read or write of the whole record; nothing is cached, so a
// station sees another station's write the next time it reads that record.
//
// Locks. A record's lock is an exclusive lock of exactly its 344 bytes on the bet file's handle.
// The handle counts holds: locking a record this station holds already adds a hold and one
// unlock ends one hold, so a caller's hold survives an operation that locks and unlocks the
// same record inside it. Record 0's lock is the file-wide mutex: it guards the header and the
// link fields (prevLink, nextLink) of every bet. Lock order, outermost first: the bet shown by
// the browser (or the new bet of its author) -> record 0 -> a previous continuation record ->
// a player record -> the notice mutex.
//
// Failures. A read or write that does not transfer the whole record is fatal: "Unable to read
// bet file." or "Unable to write bet file." goes through platform::showMessage, every lock of
// the bet file is released, and the program aborts (platform::abortProgram, status 3). Reading
// a record beyond the end of the file is such a failure. Damage found in a record's fields is
// not fatal: the operations in bet_chains.h and wager_slots.h report it as BetStatus::damaged
// with "The bet file is damaged." and write nothing more.
#pragma once

#include <cstdint>

#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "platform/shared_file.h"

// How a bet-file operation ended. Unless ok, the operation wrote nothing unless its own
// comment says otherwise.
enum class BetStatus {
    ok,
    abandoned,  // a lock wait was given up: nothing was written; the caller says so
    lockLost,   // a lock was lost: no further write reaches the file; the caller says so
                // (both with platform::showLockFailure)
    damaged,    // "The bet file is damaged." was shown
    full,       // "The bet file is full." was shown
    linkError,  // "Link Error" was shown
};

// A lock's result as a status: granted is ok, lost is lockLost, anything else abandoned.
BetStatus lockStatus(platform::LockResult result);
// Says what an abandoned wait or a lost lock leaves undone (platform::showLockFailure); other
// statuses have shown their message where they were found. Returns status.
BetStatus reportLockFailure(BetStatus status);

constexpr uint32_t betRecordOffset(int n) {
    return static_cast<uint32_t>(n) * static_cast<uint32_t>(kBetRecordSize);
}

// Reads record n as a bet, a continuation record or the header. No lock is taken: a caller
// that changes the record holds its lock (the header's and the links': record 0's).
BetRecord readBet(int n);
ContinuationRecord readContinuation(int n);
BetFileHeader readBetHeader();

// Writes record n. Writing record lastRecord + 1 extends the file by one record.
void writeBet(int n, const BetRecord& bet);
void writeContinuation(int n, const ContinuationRecord& record);
void writeBetHeader(const BetFileHeader& header);

// Waits until record n is locked (see platform::SharedFile::lock): granted, lost, or, while
// the current action has written nothing, abandoned at the user's request.
platform::LockResult lockBetRecord(int n);
// Waits at most timeoutMs (the browser's one second): granted, busy or lost.
platform::LockResult lockBetRecordFor(int n, int timeoutMs);
// Ends one hold of record n.
void unlockBetRecord(int n);

// Shows "The bet file is damaged." and returns BetStatus::damaged.
BetStatus reportDamage();
// Shows "The bet file is full." and returns BetStatus::full.
BetStatus reportFull();

// The information panel's count of unsettled bets, formatted and repainted.
void showUnsettledCount(int count);
