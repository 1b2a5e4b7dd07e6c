/*
 * Edits the chains by reading the header and the neighbouring records, checking their links, and
 * writing the changed ones back. Appending calls the allocation, which writes the header itself,
 * so header copies taken before it are stale afterwards. Settling unhooks a bet from its category
 * and then hangs it on the settled chain. Once a write fails, the later ones are skipped and the
 * operation reports unwritten, leaving the undoing to the transaction.
 */
#include "bets/bet_chains.h"

#include "platform/journal.h"

namespace {

// A link: 0 (none) or a record of the file other than the header.
bool linkInRange(int link, const BetFileHeader& header) {
    return link >= 0 && link <= header.lastRecord;
}

// Unlike a link, a record that must exist cannot be 0: with lastRecord 5, only 1 to 5 pass.
bool recordInRange(int n, const BetFileHeader& header) {
    return n >= 1 && n <= header.lastRecord;
}

// Checked before c is used as a subscript of the header's arrays.
bool categoryInRange(int c) {
    return c >= 0 && c < kMaxCategories;
}

// Releases record 0 and passes status on.
BetStatus endUnderRecord0(BetStatus status) {
    unlockBetRecord(0);
    return status;
}

}  // namespace

BetStatus allocateBetRecord(int16_t& record) {
    record = 0;
    BetFileHeader header = readBetHeader();
    if (header.lastRecord < 0 || !linkInRange(header.settledHead, header)) return reportDamage();
    const int16_t oldest = header.settledHead;
    platform::LockResult locked = platform::LockResult::busy;
    if (oldest != 0) {
        // Tried once: a station may show this settled bet for as long as its player likes.
        locked = tryLockBetRecord(oldest);
        // Only a busy lock falls through to the end of the file; a lost one stops the allocation.
        if (locked == platform::LockResult::lost) return BetStatus::lockLost;
    }
    int16_t n;
    if (locked == platform::LockResult::granted) {
        const BetRecord settled = readBet(oldest);
        // Checked under the lock: recycling an unsettled bet would overwrite it, and a link to
        // itself would leave the record at the head after it was handed out.
        if (betState(settled) != bsSettled || !linkInRange(settled.nextLink, header) ||
            settled.nextLink == oldest) {
            unlockBetRecord(oldest);
            return reportDamage();
        }
        n = oldest;
        // With head 4 linking to 9, record 4 is handed out and 9 becomes the head; a link of 0
        // empties the chain.
        header.settledHead = settled.nextLink;
    } else {
        // Also keeps lastRecord + 1 within int16_t for the cast below.
        if (header.lastRecord >= kMaxRecordNumber) {
            return oldest != 0 ? reportInUse(oldest) : reportFull();
        }
        n = static_cast<int16_t>(header.lastRecord + 1);
        // Beyond the file's records, yet tried once: a station whose header was stale (a
        // network file system) may show it, and waits for the write lock meanwhile.
        const platform::LockResult locked = tryLockBetRecord(n);
        if (locked == platform::LockResult::busy) return reportInUse(n);
        if (locked != platform::LockResult::granted) return lockStatus(locked);
        header.lastRecord = n;
    }
    if (!writeBetHeader(header)) {
        // The caller gets no record number on failure, so the lock is released here.
        unlockBetRecord(n);
        return BetStatus::unwritten;
    }
    record = n;
    return BetStatus::ok;
}

// True is no promise: the settled head may be locked elsewhere while the file is at its limit, and
// the allocation then reports inUse.
bool recordLeft(const BetFileHeader& header) {
    return header.settledHead != 0 || header.lastRecord < kMaxRecordNumber;
}

BetStatus appendNewBet(BetRecord& bet) {
    const int c = bet.category;
    if (!categoryInRange(c)) return reportDamage();
    platform::Transaction transaction;
    BetStatus status = lockStatus(transaction.begin());
    if (status != BetStatus::ok) return status;
    status = lockStatus(lockBetRecord(0));
    if (status != BetStatus::ok) return status;

    const BetFileHeader header = readBetHeader();
    const int16_t t = header.categoryTail[c];
    if (!linkInRange(t, header)) return endUnderRecord0(reportDamage());
    BetRecord tail{};
    if (t != 0) {
        tail = readBet(t);
        // A tail that links onward or belongs to another category is refused; hanging the new bet
        // on it would cut off or mix chains.
        if (tail.nextLink != 0 || tail.category != c) return endUnderRecord0(reportDamage());
    }
    int16_t n;
    status = allocateBetRecord(n);
    if (status != BetStatus::ok) return endUnderRecord0(status);

    // Filled in as a copy, so the caller's bet is unchanged if anything fails.
    BetRecord stored = bet;
    stored.prevLink = t;
    stored.nextLink = 0;
    stored.number = n;
    bool written = writeBet(n, stored);
    if (t != 0) {
        tail.nextLink = n;
        written = written && writeBet(t, tail);
    }
    // Read again because the allocation has changed lastRecord or settledHead; writing the earlier
    // copy would undo that.
    BetFileHeader linked = readBetHeader();
    linked.categoryTail[c] = n;
    // For record 7 in an empty category head and tail both become 7; behind an old tail 5 only the
    // tail moves.
    if (t == 0) linked.categoryHead[c] = n;
    ++linked.unsettledCount;
    written = written && writeBetHeader(linked);
    unlockBetRecord(0);
    if (!written || !transaction.commit()) {
        unlockBetRecord(n);
        return BetStatus::unwritten;
    }
    bet = stored;
    showUnsettledCount(linked.unsettledCount);
    return BetStatus::ok;
}

BetStatus settleBetChain(int16_t a, int16_t result, int16_t winningOutcome) {
    BetFileHeader header = readBetHeader();
    if (!recordInRange(a, header)) return reportDamage();
    BetRecord bet = readBet(a);
    const int16_t p = bet.prevLink;
    const int16_t q = bet.nextLink;
    const int c = bet.category;
    // A bet cannot neighbour itself, nor have the same bet on both sides; only 0 may stand at both
    // ends.
    if (betState(bet) == bsSettled || !categoryInRange(c) || !linkInRange(p, header) ||
        !linkInRange(q, header) || p == a || q == a || (p != 0 && p == q)) {
        return reportDamage();
    }
    BetRecord before{};
    BetRecord after{};
    if (p != 0) before = readBet(p);
    if (q != 0) after = readBet(q);
    const bool linkedFromBefore = p != 0 ? before.nextLink == a : header.categoryHead[c] == a;
    const bool linkedFromAfter = q != 0 ? after.prevLink == a : header.categoryTail[c] == a;
    // settledTail means nothing while the chain is empty, so it then counts as 0.
    const int16_t oldTail = header.settledHead != 0 ? header.settledTail : 0;
    if (!linkedFromBefore || !linkedFromAfter || !linkInRange(oldTail, header) || oldTail == a) {
        return reportDamage();
    }

    bet.result = result;
    if (bet.kind == bkPool) bet.oddsAgainst = winningOutcome;
    bet.nextLink = 0;
    setBetState(bet, bsSettled);
    bool written = writeBet(a, bet);

    // Unhooks a: in the chain 3, 7, 9, settling 7 makes 3 link to 9 and 9 back to 3. A lone bet
    // leaves head and tail at 0.
    if (p != 0) {
        before.nextLink = q;
        written = written && writeBet(p, before);
    } else {
        header = readBetHeader();
        header.categoryHead[c] = q;
        written = written && writeBetHeader(header);
    }
    if (q != 0) {
        after.prevLink = p;
        written = written && writeBet(q, after);
    } else {
        // Read again so that a new categoryHead written just above is not overwritten.
        header = readBetHeader();
        header.categoryTail[c] = p;
        written = written && writeBetHeader(header);
    }

    header = readBetHeader();
    --header.unsettledCount;
    header.settledTail = a;
    if (oldTail == 0) header.settledHead = a;
    written = written && writeBetHeader(header);
    if (oldTail != 0) {
        BetRecord last = readBet(oldTail);
        last.nextLink = a;
        written = written && writeBet(oldTail, last);
    }
    return written ? BetStatus::ok : BetStatus::unwritten;
}

// The neighbours may have been appended or settled since bet was read; its old links would then
// break the chain.
bool writeBetKeepingLinks(int n, BetRecord& bet) {
    const BetRecord stored = readBet(n);
    bet.prevLink = stored.prevLink;
    bet.nextLink = stored.nextLink;
    return writeBet(n, bet);
}

BetStatus writeBackBet(int n, BetRecord& bet) {
    platform::Transaction transaction;
    const BetStatus status = lockStatus(transaction.begin());
    if (status != BetStatus::ok) return status;
    const bool written = writeBetKeepingLinks(n, bet);
    // A failed write skips the commit.
    return written && transaction.commit() ? BetStatus::ok : BetStatus::unwritten;
}
