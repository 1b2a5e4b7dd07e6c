#include "bets/wager_slots.h"

#include <algorithm>
#include <utility>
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

// What the last whole walk of a bet found: its continuation records in chain order, what they
// held, and its reserved slots. A booking on the bet it shows takes the chain from here instead
// of walking it again, and checks it against the records it reads anyway; the next walk of the
// bet reads only the records that can have changed since.
struct WalkedChain {
    int16_t bet = 0;
    int16_t slotCount = -1;
    int16_t firstContinuation = 0;
    std::vector<int16_t> records;
    std::vector<ContinuationRecord> contents;
    std::vector<std::pair<int, int16_t>> reserved;  // index, player
};
thread_local WalkedChain lastWalk;

// Whether the last walk of bet holds a reserved slot in its k-th continuation record: a
// reservation is taken in place, without a new slot.
bool reservesIn(int k) {
    const int first = kSlotsInBet + k * kSlotsPerContinuation;
    return std::any_of(lastWalk.reserved.begin(), lastWalk.reserved.end(), [&](const auto& r) {
        return r.first >= first && r.first < first + kSlotsPerContinuation;
    });
}

// The slots of a bet that gained slots since its last walk, in walked: records of the last walk
// that cannot have changed (neither its last one, which new slots fill, nor one with a
// reservation) come from memory, the rest from the file. False when the bet is not the one
// walked or anything is amiss, which a plain walk then finds and says.
bool walkFromMemory(const BetRecord& bet, WalkedChain& walked) {
    if (bet.firstContinuation == 0 || lastWalk.bet != bet.number ||
        lastWalk.firstContinuation != bet.firstContinuation ||
        lastWalk.slotCount <= kSlotsInBet || bet.slotCount < lastWalk.slotCount) {
        return false;
    }
    walked = WalkedChain{bet.number, bet.slotCount, bet.firstContinuation, {}, {}, {}};
    int lastRecord = -1;  // read when a record not walked before is reached
    int16_t prev = bet.number;
    int16_t link = bet.firstContinuation;
    for (int k = 0, i = kSlotsInBet; i < bet.slotCount; ++k, i += kSlotsPerContinuation) {
        ContinuationRecord record;
        if (k + 1 < static_cast<int>(lastWalk.records.size()) && lastWalk.records[k] == link &&
            !reservesIn(k)) {
            record = lastWalk.contents[k];
        } else {
            if (lastRecord < 0) lastRecord = readBetHeader().lastRecord;
            if (link < 1 || link > lastRecord || link == bet.number) return false;
            record = readContinuation(link);
            if (record.prevLink != prev) return false;
        }
        const int end = std::min<int>(bet.slotCount - i, kSlotsPerContinuation);
        for (int j = 0; j < end; ++j) {
            if (!playerInRange(record.slots[j].player)) return false;
            if (record.slots[j].amount == 0) walked.reserved.emplace_back(i + j, record.slots[j].player);
        }
        walked.records.push_back(link);
        walked.contents.push_back(record);
        prev = link;
        link = record.nextLink;
    }
    return true;
}

// Whether the slots add up to the bet's totals as the bookings raised them, slot by slot, in
// extended precision stored back to float like the wager step's money: what came from memory
// is then what the file holds (a bet whose wagers were booked out of slot order may differ in
// the last bit, and is walked plainly).
bool totalsAgree(const BetRecord& bet, const WalkedChain& walked) {
    using Money = long double;
    float totalFor = 0;
    float totalAgainst = 0;
    const auto add = [&](const WagerSlot& slot) {
        if (bet.kind == bkPool) {
            if (slot.amount != 0) {
                totalFor = static_cast<float>(static_cast<Money>(totalFor) + bet.totalAgainst);
            }
        } else if (slot.amount > 0) {
            totalFor = static_cast<float>(static_cast<Money>(totalFor) + slot.amount);
        } else if (slot.amount < 0) {
            totalAgainst = static_cast<float>(static_cast<Money>(totalAgainst) - slot.amount);
        }
    };
    for (int i = 0; i < kSlotsInBet; ++i) add(bet.slots[i]);
    for (int i = kSlotsInBet; i < bet.slotCount; ++i) {
        const SlotPlace place = slotPlace(i);
        add(walked.contents[place.continuation].slots[place.slot]);
    }
    return totalFor == bet.totalFor && (bet.kind == bkPool || totalAgainst == bet.totalAgainst);
}

// The chain and the first reserved slot of player (-1: none) that the last whole walk of bet
// found, when it walked the bet as it stands.
bool rememberedChain(const BetRecord& bet, int16_t player, std::vector<int16_t>& chain,
                     int& found) {
    if (lastWalk.bet != bet.number || lastWalk.slotCount != bet.slotCount ||
        lastWalk.firstContinuation != bet.firstContinuation) {
        return false;
    }
    chain = lastWalk.records;
    found = -1;
    for (const auto& [index, holder] : lastWalk.reserved) {
        if (holder == player) {
            found = index;
            break;
        }
    }
    return true;
}

// Whether the records a booking of slot index reads hold what the remembered chain says: the
// record of the slot links back along the chain (and keeps the player's reservation), and the
// last record, which a new record is linked to, ends the chain.
bool chainHolds(int16_t bet, const std::vector<int16_t>& chain, int index, bool reserved,
                int16_t player) {
    const int at = slotPlace(index).continuation;
    if (at < 0) return !reserved || betBuffer.slots[index].player == player;
    const bool opens = at == static_cast<int>(chain.size());
    const int read = opens ? at - 1 : at;
    if (read < 0) return true;
    const ContinuationRecord record = readContinuation(chain[read]);
    if (record.prevLink != (read == 0 ? bet : chain[read - 1])) return false;
    if (opens) return record.nextLink == 0;
    const WagerSlot& slot = record.slots[slotPlace(index).slot];
    return !reserved || (slot.player == player && slot.amount == 0);
}

}  // namespace

BetStatus walkWagerSlotsUnreported(const BetRecord& bet, const WagerSlotVisitor& visit) {
    if (bet.slotCount < 0) return BetStatus::damaged;
    WalkedChain walked;
    if (walkFromMemory(bet, walked) && totalsAgree(bet, walked)) {
        lastWalk = walked;
        for (int i = 0; i < bet.slotCount; ++i) {
            const SlotPlace place = slotPlace(i);
            const bool inBet = place.continuation < 0;
            const WagerSlot& slot =
                inBet ? bet.slots[i] : walked.contents[place.continuation].slots[place.slot];
            if (!visit(i, slot, inBet ? 0 : walked.records[place.continuation])) break;
        }
        return BetStatus::ok;
    }
    walked = WalkedChain{bet.number, bet.slotCount, bet.firstContinuation, {}, {}, {}};
    const auto note = [&walked](int index, const WagerSlot& slot) {
        if (slot.amount == 0) walked.reserved.emplace_back(index, slot.player);
    };
    const int inBet = std::min<int>(bet.slotCount, kSlotsInBet);
    for (int i = 0; i < inBet; ++i) {
        if (!playerInRange(bet.slots[i].player)) return BetStatus::damaged;
        note(i, bet.slots[i]);
        if (!visit(i, bet.slots[i], 0)) return BetStatus::ok;
    }
    if (bet.slotCount <= kSlotsInBet) {
        lastWalk = std::move(walked);
        return BetStatus::ok;
    }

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
        walked.records.push_back(link);
        walked.contents.push_back(record);
        const int end = std::min<int>(bet.slotCount, i + kSlotsPerContinuation);
        for (int j = 0; i < end; ++i, ++j) {
            if (!playerInRange(record.slots[j].player)) return BetStatus::damaged;
            note(i, record.slots[j]);
            if (!visit(i, record.slots[j], link)) return BetStatus::ok;
        }
        link = record.nextLink;
    }
    lastWalk = std::move(walked);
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

    // The continuation records in chain order, and the logged-in player's reserved slot: as the
    // walk of the bet's showing found them, unless the records say otherwise.
    std::vector<int16_t> chain;
    int found = -1;
    if (!rememberedChain(betBuffer, CurrentPlayer.id, chain, found) ||
        !chainHolds(bet, chain, found < 0 ? betBuffer.slotCount : found, found >= 0,
                    CurrentPlayer.id)) {
        chain.clear();
        found = -1;
        status = walkWagerSlots(betBuffer, [&](int index, const WagerSlot& slot, int16_t record) {
            if (record != 0 && (chain.empty() || chain.back() != record)) chain.push_back(record);
            if (slot.player == CurrentPlayer.id && slot.amount == 0) {
                found = index;
                return false;
            }
            return true;
        });
        if (status != BetStatus::ok) return status;
    }

    const bool isNew = found < 0;
    if (isNew && betBuffer.slotCount == kMaxRecordNumber) return reportFull();
    const BetRecord shown = betBuffer;
    // What stays in betBuffer unless the slot is stored.
    auto failed = [&](BetStatus why) {
        betBuffer = shown;
        return why;
    };
    auto committed = [&] {
        if (transaction.commit()) return BetStatus::ok;
        betBuffer = shown;
        return BetStatus::unwritten;
    };
    const int index = isNew ? betBuffer.slotCount : found;
    const SlotPlace place = slotPlace(index);
    // Only a new slot at a record's first place runs past the chain walked; a file without room
    // for its record refuses it before anything is written.
    const bool opensRecord = place.continuation == static_cast<int>(chain.size());
    if (opensRecord && !recordLeft(readBetHeader())) return reportFull();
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
        if (prev == bet) {
            betBuffer.firstContinuation = holder;
            written = written && writeBetKeepingLinks(bet, betBuffer);
        } else {
            ContinuationRecord before = readContinuation(prev);
            before.nextLink = holder;
            written = written && writeContinuation(prev, before);
        }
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
