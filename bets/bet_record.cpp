/*
 * Converts bets and continuation records between their packed structs and 344-byte little-endian
 * images. Numbers pass one by one through the put and get helpers at the struct's own offsets,
 * while dates, text and reserved bytes are copied raw. Both record types share one pair of slot
 * converters. decodeBetRecord is decodeBetFields plus a copy of the tail, so a reader that needs
 * only the numbers can stop after the first step. No value is checked on the way.
 */
#include "bets/bet_record.h"

#include <cstring>

#include "platform/little_endian.h"

using platform::getF32;
using platform::getI16;
using platform::putF32;
using platform::putI16;

namespace {

// A slot takes 6 bytes with no padding, so its float is not aligned: a bet's slot 0 starts at byte
// 36 and its amount at byte 38. That is why it is written through putF32 and not through a float
// pointer.
void encodeSlot(const WagerSlot& slot, uint8_t* at) {
    putI16(at + offsetof(WagerSlot, player), slot.player);
    putF32(at + offsetof(WagerSlot, amount), slot.amount);
}

WagerSlot decodeSlot(const uint8_t* at) {
    return WagerSlot{getI16(at + offsetof(WagerSlot, player)),
                     getF32(at + offsetof(WagerSlot, amount))};
}

// The i16 fields from prevLink to referee, in order.
constexpr size_t kLeadingI16 = offsetof(BetRecord, flags) / 2;

}  // namespace

void encodeBetRecord(const BetRecord& bet, uint8_t bytes[kBetRecordSize]) {
    // flags lies at byte 18, so kLeadingI16 is 9, one entry for each field listed. The order must
    // be that of the members, since entry i goes to byte 2 * i: category, entry 5, lands at byte
    // 10. An entry left out would still compile, shifting those after it and leaving a zero at the
    // end.
    const int16_t leading[kLeadingI16] = {bet.prevLink, bet.nextLink, bet.result,
                                          bet.firstContinuation, bet.kind, bet.category,
                                          bet.number, bet.author, bet.referee};
    for (size_t i = 0; i < kLeadingI16; ++i) putI16(bytes + 2 * i, leading[i]);
    bytes[offsetof(BetRecord, flags)] = bet.flags;
    // The whole byte is stored, which carries the high 4 bits through along with the state.
    bytes[offsetof(BetRecord, state)] = bet.state;
    putI16(bytes + offsetof(BetRecord, oddsFor), bet.oddsFor);
    putI16(bytes + offsetof(BetRecord, oddsAgainst), bet.oddsAgainst);
    putI16(bytes + offsetof(BetRecord, slotCount), bet.slotCount);
    putI16(bytes + offsetof(BetRecord, againstCount), bet.againstCount);
    putF32(bytes + offsetof(BetRecord, totalFor), bet.totalFor);
    putF32(bytes + offsetof(BetRecord, totalAgainst), bet.totalAgainst);
    // All eight slots are written whatever slotCount says. The last starts at 36 + 7 * 6 = 78 and
    // ends just before startDate at 84.
    for (int i = 0; i < kSlotsInBet; ++i) {
        encodeSlot(bet.slots[i], bytes + offsetof(BetRecord, slots) + i * sizeof(WagerSlot));
    }
    // Dates, proposition and the reserved tail are bytes already.
    std::memcpy(bytes + offsetof(BetRecord, startDate),
                reinterpret_cast<const uint8_t*>(&bet) + offsetof(BetRecord, startDate),
                kBetRecordSize - offsetof(BetRecord, startDate));
}

BetRecord decodeBetRecord(const uint8_t bytes[kBetRecordSize]) {
    BetRecord bet;  // every byte is set below
    // This call fills bytes 0 to 83 and the copy below the remaining 260, together the 344 that
    // let bet start without an initialiser.
    decodeBetFields(bytes, bet);
    std::memcpy(reinterpret_cast<uint8_t*>(&bet) + offsetof(BetRecord, startDate),
                bytes + offsetof(BetRecord, startDate),
                kBetRecordSize - offsetof(BetRecord, startDate));
    return bet;
}

// A field added before startDate needs a line here as well as in encodeBetRecord; without it
// decodeBetRecord would return that field uninitialised.
void decodeBetFields(const uint8_t bytes[kBetRecordSize], BetRecord& bet) {
    bet.prevLink = getI16(bytes + offsetof(BetRecord, prevLink));
    bet.nextLink = getI16(bytes + offsetof(BetRecord, nextLink));
    bet.result = getI16(bytes + offsetof(BetRecord, result));
    bet.firstContinuation = getI16(bytes + offsetof(BetRecord, firstContinuation));
    bet.kind = getI16(bytes + offsetof(BetRecord, kind));
    bet.category = getI16(bytes + offsetof(BetRecord, category));
    bet.number = getI16(bytes + offsetof(BetRecord, number));
    bet.author = getI16(bytes + offsetof(BetRecord, author));
    bet.referee = getI16(bytes + offsetof(BetRecord, referee));
    bet.flags = bytes[offsetof(BetRecord, flags)];
    bet.state = bytes[offsetof(BetRecord, state)];
    bet.oddsFor = getI16(bytes + offsetof(BetRecord, oddsFor));
    bet.oddsAgainst = getI16(bytes + offsetof(BetRecord, oddsAgainst));
    bet.slotCount = getI16(bytes + offsetof(BetRecord, slotCount));
    bet.againstCount = getI16(bytes + offsetof(BetRecord, againstCount));
    bet.totalFor = getF32(bytes + offsetof(BetRecord, totalFor));
    bet.totalAgainst = getF32(bytes + offsetof(BetRecord, totalAgainst));
    // Unrolled, the eight slots are sixteen moves: wg_check decodes 30,000 bets in a run.
#pragma GCC unroll 8
    for (int i = 0; i < kSlotsInBet; ++i) {
        bet.slots[i] = decodeSlot(bytes + offsetof(BetRecord, slots) + i * sizeof(WagerSlot));
    }
}

void encodeContinuationRecord(const ContinuationRecord& record, uint8_t bytes[kBetRecordSize]) {
    putI16(bytes + offsetof(ContinuationRecord, prevLink), record.prevLink);
    putI16(bytes + offsetof(ContinuationRecord, nextLink), record.nextLink);
    // The 56 slots fill bytes 4 to 339, unused ones included, and reserved takes the last 4.
    for (int i = 0; i < kSlotsPerContinuation; ++i) {
        encodeSlot(record.slots[i],
                   bytes + offsetof(ContinuationRecord, slots) + i * sizeof(WagerSlot));
    }
    std::memcpy(bytes + offsetof(ContinuationRecord, reserved), record.reserved,
                sizeof record.reserved);
}

// A bet's bytes passed here by mistake decode without complaint: bytes 4 and 5, the bet's result,
// would become slot 0's player. The caller must know from the chain what record it has.
ContinuationRecord decodeContinuationRecord(const uint8_t bytes[kBetRecordSize]) {
    ContinuationRecord record{};
    record.prevLink = getI16(bytes + offsetof(ContinuationRecord, prevLink));
    record.nextLink = getI16(bytes + offsetof(ContinuationRecord, nextLink));
    for (int i = 0; i < kSlotsPerContinuation; ++i) {
        record.slots[i] = decodeSlot(bytes + offsetof(ContinuationRecord, slots) +
                                     i * sizeof(WagerSlot));
    }
    std::memcpy(record.reserved, bytes + offsetof(ContinuationRecord, reserved),
                sizeof record.reserved);
    return record;
}
