#include "bets/wager_slots.h"

#include <algorithm>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "platform/user_message.h"

namespace {

bool playerInRange(int16_t player) {
    return player >= 0 && player < kMaxPlayers;
}

BetStatus reportLinkError() {
    platform::showMessage(platform::MessageKind::error, "Link Error");
    return BetStatus::linkError;
}

BetStatus releaseRecord0(BetStatus status) {
    unlockBetRecord(0);
    return status;
}

}  // namespace

BetStatus walkWagerSlots(const BetRecord& bet, const WagerSlotVisitor& visit) {
    if (bet.slotCount < 0) return reportDamage();
    const int inBet = std::min<int>(bet.slotCount, kSlotsInBet);
    for (int i = 0; i < inBet; ++i) {
        if (!playerInRange(bet.slots[i].player)) return reportDamage();
        if (!visit(i, bet.slots[i], 0)) return BetStatus::ok;
    }
    if (bet.slotCount <= kSlotsInBet) return BetStatus::ok;

    const int lastRecord = readBetHeader().lastRecord;
    int16_t prev = bet.number;
    int16_t link = bet.firstContinuation;
    for (int i = kSlotsInBet; i < bet.slotCount;) {
        if (link == 0) return reportLinkError();
        if (link < 1 || link > lastRecord || link == bet.number) return reportDamage();
        const ContinuationRecord record = readContinuation(link);
        // Each record names the one before it, so a chain that loops back is seen at once.
        if (record.prevLink != prev) return reportDamage();
        prev = link;
        const int end = std::min<int>(bet.slotCount, i + kSlotsPerContinuation);
        for (int j = 0; i < end; ++i, ++j) {
            if (!playerInRange(record.slots[j].player)) return reportDamage();
            if (!visit(i, record.slots[j], link)) return BetStatus::ok;
        }
        link = record.nextLink;
    }
    return BetStatus::ok;
}

BetStatus findRealWagers(const BetRecord& bet, bool& placed) {
    placed = false;
    return walkWagerSlots(bet, [&](int, const WagerSlot& slot, int16_t) {
        placed = slot.amount != 0;
        return !placed;
    });
}

BetStatus addWagerSlot(int16_t bet, float amount, int16_t player) {
    BetStatus status = lockStatus(lockBetRecord(0));
    if (status != BetStatus::ok) return status;

    // The continuation records in chain order, and the logged-in player's reserved slot.
    std::vector<int16_t> chain;
    int found = -1;
    status = walkWagerSlots(betBuffer, [&](int index, const WagerSlot& slot, int16_t record) {
        if (record != 0 && (chain.empty() || chain.back() != record)) chain.push_back(record);
        if (slot.player == CurrentPlayer.id && slot.amount == 0) {
            found = index;
            return false;
        }
        return true;
    });
    if (status != BetStatus::ok) return releaseRecord0(status);

    const bool isNew = found < 0;
    if (isNew && betBuffer.slotCount == kMaxRecordNumber) return releaseRecord0(reportFull());
    const int index = isNew ? betBuffer.slotCount : found;
    const SlotPlace place = slotPlace(index);
    // Only a new slot at a record's first place runs past the chain walked.
    const bool opensRecord = place.continuation == static_cast<int>(chain.size());
    if (opensRecord) {
        int16_t next;
        status = peekAllocation(readBetHeader(), next);
        if (status != BetStatus::ok) return releaseRecord0(status);
    }

    if (isNew) ++betBuffer.slotCount;
    if (place.continuation < 0) {
        betBuffer.slots[place.slot] = WagerSlot{player, amount};
        writeBetKeepingLinks(bet, betBuffer);
        return releaseRecord0(BetStatus::ok);
    }
    if (isNew) writeBetKeepingLinks(bet, betBuffer);

    int16_t holder;
    if (opensRecord) {
        const int16_t prev = chain.empty() ? bet : chain.back();
        holder = allocateBetRecord();
        ContinuationRecord fresh{};
        fresh.prevLink = prev;
        writeContinuation(holder, fresh);
        // Past the first write this wait is not abandoned; only a lost lock ends it.
        status = lockStatus(lockBetRecord(prev));
        if (status != BetStatus::ok) return releaseRecord0(status);
        if (prev == bet) {
            betBuffer.firstContinuation = holder;
            writeBetKeepingLinks(bet, betBuffer);
        } else {
            ContinuationRecord before = readContinuation(prev);
            before.nextLink = holder;
            writeContinuation(prev, before);
        }
        unlockBetRecord(prev);
    } else {
        holder = chain[place.continuation];
    }
    ContinuationRecord record = readContinuation(holder);
    record.slots[place.slot] = WagerSlot{player, amount};
    writeContinuation(holder, record);
    return releaseRecord0(BetStatus::ok);
}
