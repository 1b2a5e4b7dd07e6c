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
// Writes. The bet file's handle is journalled (platform/journal.h): every write happens inside
// a transaction, and one that does not transfer the whole record fails it, which then says
// "Unable to write bet file." and is rolled back; the operations report BetStatus::unwritten.
//
// Failures. A read that does not transfer the whole record is fatal: the current transaction is
// rolled back, every lock of the bet file is released, "Unable to read bet file." goes through
// platform::showMessage, and the program aborts (platform::abortProgram, status 3). Reading a
// record beyond the end of the file is such a failure. Damage found in a record's fields is not
// fatal: the operations in bet_chains.h and wager_slots.h report it as BetStatus::damaged with
// "The bet file is damaged." and write nothing.
#pragma once

#include <cstdint>

#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "platform/shared_file.h"

// How a bet-file operation ended. Unless ok, nothing it wrote stays: its transaction is rolled
// back.
enum class BetStatus {
    ok,
    abandoned,  // a lock wait was given up; the caller says so
    lockLost,   // a lock was lost: no further write reaches the file; the caller says so
                // (both with platform::showLockFailure)
    damaged,    // "The bet file is damaged." was shown
    full,       // "The bet file is full." was shown
    linkError,  // "Link Error" was shown
    unwritten,  // a write failed; the transaction said which file
    refused,    // a check made inside the transaction refused the change; its message said why
    inUse,      // "Bet #%d is in use at another station." was shown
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

// Writes record n, inside the caller's transaction. Writing record lastRecord + 1 extends the
// file by one record. False when the record was not written whole: the transaction has failed.
bool writeBet(int n, const BetRecord& bet);
bool writeContinuation(int n, const ContinuationRecord& record);
bool writeBetHeader(const BetFileHeader& header);

// Waits until record n is locked (see platform::SharedFile::lock): granted, lost, or abandoned
// at the user's request.
platform::LockResult lockBetRecord(int n);
// Waits at most timeoutMs (the browser's one second): granted, busy or lost.
platform::LockResult lockBetRecordFor(int n, int timeoutMs);
// One attempt, for a record that may be on another station's screen: granted, busy or lost.
platform::LockResult tryLockBetRecord(int n);
// Ends one hold of record n.
void unlockBetRecord(int n);

// A reader that meets damage first rolls back a change that a dead station left half done
// (platform::recoverJournal): then it says "A change that another station left unfinished has
// been undone. Please try again." (information), else "The bet file is damaged.". Returns
// BetStatus::damaged.
BetStatus reportDamage();
// Shows text unless a dead station's half-done change explains it (see reportDamage): for
// damage found outside a transaction, such as "Link Error".
void reportFoundDamage(const char* text);
// Shows "The bet file is full." and returns BetStatus::full.
BetStatus reportFull();
// Shows "Bet #n is in use at another station." (warning) and returns BetStatus::inUse.
BetStatus reportInUse(int n);

// The information panel's count of unsettled bets, formatted and repainted.
void showUnsettledCount(int count);
