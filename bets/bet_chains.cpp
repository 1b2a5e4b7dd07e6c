#include "bets/bet_chains.h"

namespace {

// A link: 0 (none) or a record of the file other than the header.
bool linkInRange(int link, const BetFileHeader& header) {
    return link >= 0 && link <= header.lastRecord;
}

bool recordInRange(int n, const BetFileHeader& header) {
    return n >= 1 && n <= header.lastRecord;
}

bool categoryInRange(int c) {
    return c >= 0 && c < kMaxCategories;
}

// Releases record 0 and passes status on.
BetStatus endUnderRecord0(BetStatus status) {
    unlockBetRecord(0);
    return status;
}

}  // namespace

BetStatus peekAllocation(const BetFileHeader& header, int16_t& record) {
    record = 0;
    if (header.lastRecord < 0 || !linkInRange(header.settledHead, header)) return reportDamage();
    if (header.settledHead == 0) {
        if (header.lastRecord >= kMaxRecordNumber) return reportFull();
        record = static_cast<int16_t>(header.lastRecord + 1);
        return BetStatus::ok;
    }
    const BetRecord oldest = readBet(header.settledHead);
    if (betState(oldest) != bsSettled || !linkInRange(oldest.nextLink, header) ||
        oldest.nextLink == header.settledHead) {
        return reportDamage();
    }
    record = header.settledHead;
    return BetStatus::ok;
}

int16_t allocateBetRecord() {
    BetFileHeader header = readBetHeader();
    int16_t record;
    if (peekAllocation(header, record) != BetStatus::ok) return 0;
    if (header.settledHead != 0) {
        header.settledHead = readBet(record).nextLink;
    } else {
        header.lastRecord = record;
    }
    writeBetHeader(header);
    return record;
}

BetStatus appendNewBet(BetRecord& bet) {
    const int c = bet.category;
    if (!categoryInRange(c)) return reportDamage();
    BetStatus status = lockStatus(lockBetRecord(0));
    if (status != BetStatus::ok) return status;

    const BetFileHeader header = readBetHeader();
    const int16_t t = header.categoryTail[c];
    if (!linkInRange(t, header)) return endUnderRecord0(reportDamage());
    BetRecord tail{};
    if (t != 0) {
        tail = readBet(t);
        if (tail.nextLink != 0 || tail.category != c) return endUnderRecord0(reportDamage());
    }
    int16_t n;
    status = peekAllocation(header, n);
    if (status != BetStatus::ok) return endUnderRecord0(status);
    status = lockStatus(lockBetRecord(n));
    if (status != BetStatus::ok) return endUnderRecord0(status);

    // Point of no return: record 0 is held, so the allocation hands out n.
    if (allocateBetRecord() != n) {
        unlockBetRecord(n);
        return endUnderRecord0(BetStatus::damaged);
    }
    bet.prevLink = t;
    bet.nextLink = 0;
    bet.number = n;
    writeBet(n, bet);
    if (t != 0) {
        tail.nextLink = n;
        writeBet(t, tail);
    }
    BetFileHeader linked = readBetHeader();
    linked.categoryTail[c] = n;
    if (t == 0) linked.categoryHead[c] = n;
    ++linked.unsettledCount;
    writeBetHeader(linked);
    unlockBetRecord(0);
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
    const int16_t oldTail = header.settledHead != 0 ? header.settledTail : 0;
    if (!linkedFromBefore || !linkedFromAfter || !linkInRange(oldTail, header) || oldTail == a) {
        return reportDamage();
    }

    bet.result = result;
    if (bet.kind == bkPool) bet.oddsAgainst = winningOutcome;
    bet.nextLink = 0;
    setBetState(bet, bsSettled);
    writeBet(a, bet);

    if (p != 0) {
        before.nextLink = q;
        writeBet(p, before);
    } else {
        header = readBetHeader();
        header.categoryHead[c] = q;
        writeBetHeader(header);
    }
    if (q != 0) {
        after.prevLink = p;
        writeBet(q, after);
    } else {
        header = readBetHeader();
        header.categoryTail[c] = p;
        writeBetHeader(header);
    }

    header = readBetHeader();
    --header.unsettledCount;
    header.settledTail = a;
    if (oldTail == 0) header.settledHead = a;
    writeBetHeader(header);
    if (oldTail != 0) {
        BetRecord last = readBet(oldTail);
        last.nextLink = a;
        writeBet(oldTail, last);
    }
    showUnsettledCount(header.unsettledCount);
    return BetStatus::ok;
}

void writeBetKeepingLinks(int n, BetRecord& bet) {
    const BetRecord stored = readBet(n);
    bet.prevLink = stored.prevLink;
    bet.nextLink = stored.nextLink;
    writeBet(n, bet);
}

BetStatus writeBackBet(int n, BetRecord& bet) {
    const BetStatus status = lockStatus(lockBetRecord(0));
    if (status != BetStatus::ok) return status;
    writeBetKeepingLinks(n, bet);
    unlockBetRecord(0);
    return BetStatus::ok;
}
