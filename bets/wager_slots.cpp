#include "bets/wager_slots.h"

#include <algorithm>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "platform/journal.h"
#include "platform/user_message.h"

namespace {

bool playerInRange(int16_t player) {
    return player >= 0 && player < kMaxPlayers;
}

BetStatus releaseRecord0(BetStatus status) {
    unlockBetRecord(0);
    return status;
}

}  // namespace

BetStatus walkWagerSlotsUnreported(const BetRecord& bet, const WagerSlotVisitor& visit) {
    if (bet.slotCount < 0) return BetStatus::damaged;
    const int inBet = std::min<int>(bet.slotCount, kSlotsInBet);
    for (int i = 0; i < inBet; ++i) {
        if (!playerInRange(bet.slots[i].player)) return BetStatus::damaged;
        if (!visit(i, bet.slots[i], 0)) return BetStatus::ok;
    }
    if (bet.slotCount <= kSlotsInBet) return BetStatus::ok;

    const int lastRecord = readBetHeader().lastRecord;
    int16_t prev = bet.number;
    int16_t link = bet.firstContinuation;
    for (int i = kSlotsInBet; i < bet.slotCount;) {
        if (link == 0) return BetStatus::linkError;
        if (link < 1 || link > lastRecord || link == bet.number) return BetStatus::damaged;
        const ContinuationRecord record = readContinuation(link);
        // Each record names the one before it, so a chain that loops back is seen at once.
        if (record.prevLink != prev) return BetStatus::damaged;
        prev = link;
        const int end = std::min<int>(bet.slotCount, i + kSlotsPerContinuation);
        for (int j = 0; i < end; ++i, ++j) {
            if (!playerInRange(record.slots[j].player)) return BetStatus::damaged;
            if (!visit(i, record.slots[j], link)) return BetStatus::ok;
        }
        link = record.nextLink;
    }
    return BetStatus::ok;
}

void reportSlotDamage(BetStatus status) {
    if (status == BetStatus::linkError) {
        reportFoundDamage("Link Error");
    } else {
        reportDamage();
    }
}

BetStatus walkWagerSlots(const BetRecord& bet, const WagerSlotVisitor& visit) {
    const BetStatus status = walkWagerSlotsUnreported(bet, visit);
    if (status != BetStatus::ok) reportSlotDamage(status);
    return status;
}

bool collectWagerSlots(const BetRecord& bet, std::vector<WagerSlot>& slots) {
    return walkWagerSlotsUnreported(bet, [&slots](int, const WagerSlot& slot, int16_t) {
               slots.push_back(slot);
               return true;
           }) == BetStatus::ok;
}

BetStatus findRealWagers(const BetRecord& bet, bool& placed) {
    placed = false;
    return walkWagerSlots(bet, [&](int, const WagerSlot& slot, int16_t) {
        placed = slot.amount != 0;
        return !placed;
    });
}

BetStatus addWagerSlot(int16_t bet, float amount, int16_t player) {
    platform::Transaction transaction;
    BetStatus status = lockStatus(transaction.begin());
    if (status != BetStatus::ok) return status;
    status = lockStatus(lockBetRecord(0));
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
    const BetRecord shown = betBuffer;
    // What stays in betBuffer unless the slot is stored.
    auto failed = [&](BetStatus why) {
        betBuffer = shown;
        return releaseRecord0(why);
    };
    auto committed = [&] {
        unlockBetRecord(0);
        if (transaction.commit()) return BetStatus::ok;
        betBuffer = shown;
        return BetStatus::unwritten;
    };
    const int index = isNew ? betBuffer.slotCount : found;
    const SlotPlace place = slotPlace(index);
    // Only a new slot at a record's first place runs past the chain walked; a file without room
    // for its record refuses it before anything is written.
    const bool opensRecord = place.continuation == static_cast<int>(chain.size());
    if (opensRecord && !recordLeft(readBetHeader())) return releaseRecord0(reportFull());
    if (isNew) ++betBuffer.slotCount;
    if (place.continuation < 0) {
        betBuffer.slots[place.slot] = WagerSlot{player, amount};
        if (!writeBetKeepingLinks(bet, betBuffer)) return failed(BetStatus::unwritten);
        return committed();
    }
    if (isNew && !writeBetKeepingLinks(bet, betBuffer)) return failed(BetStatus::unwritten);

    int16_t holder;
    if (opensRecord) {
        const int16_t prev = chain.empty() ? bet : chain.back();
        status = allocateBetRecord(holder);
        if (status != BetStatus::ok) return failed(status);
        ContinuationRecord fresh{};
        fresh.prevLink = prev;
        bool written = writeContinuation(holder, fresh);
        status = lockStatus(lockBetRecord(prev));
        if (status != BetStatus::ok) {
            unlockBetRecord(holder);
            return failed(status);
        }
        if (prev == bet) {
            betBuffer.firstContinuation = holder;
            written = written && writeBetKeepingLinks(bet, betBuffer);
        } else {
            ContinuationRecord before = readContinuation(prev);
            before.nextLink = holder;
            written = written && writeContinuation(prev, before);
        }
        unlockBetRecord(prev);
        unlockBetRecord(holder);
        if (!written) return failed(BetStatus::unwritten);
    } else {
        holder = chain[place.continuation];
    }
    ContinuationRecord record = readContinuation(holder);
    record.slots[place.slot] = WagerSlot{player, amount};
    if (!writeContinuation(holder, record)) return failed(BetStatus::unwritten);
    return committed();
}
