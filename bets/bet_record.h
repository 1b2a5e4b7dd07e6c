// The records of wg_bets.dat after its header: a bet, and the continuation record that carries
// a bet's wager slots beyond the eighth. Both are 344 bytes; nothing in a record says which
// kind it is, only the chain that reaches it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bets/bet_file.h"
#include "common/date_stamp.h"

// BetRecord::kind
enum : int16_t { bkEven = 0, bkFixed = 1, bkFloating = 2, bkPool = 3 };
// The low 4 bits of BetRecord::state; 1 is never used.
enum : uint8_t { bsPending = 0, bsOpen = 2, bsClosed = 3, bsSettled = 4 };
constexpr uint8_t kStateMask = 0x0F;
// BetRecord::result
enum : int16_t { brNone = 0, brTrue = 1, brFalse = 2, brCanceled = 3 };
// BetRecord::flags
enum : uint8_t {
    boPrivate = 0x80,
    boSecret = 0x40,
    boMultipleOutcomes = 0x08,
    boMultipleBettors = 0x04,
};

constexpr int kSlotsInBet = 8;
constexpr int kSlotsPerContinuation = 56;
constexpr size_t kPropositionSize = 128;
constexpr int kMaxPoolOutcomes = 365;
constexpr int16_t kMaxRecordNumber = 32767;

#pragma pack(push, 1)
// One wager: amount > 0 is for (a pool: the chosen outcome), < 0 against, exactly 0 reserved.
struct WagerSlot {
    int16_t player;
    float amount;
};

struct BetRecord {
    int16_t prevLink;           // previous bet of the category chain, 0 = head
    int16_t nextLink;           // next bet of the category chain, or of the settled chain
    int16_t result;             // br*
    int16_t firstContinuation;  // 0 = none
    int16_t kind;               // bk*
    int16_t category;           // 0..63
    int16_t number;             // equals the record number
    int16_t author;
    int16_t referee;
    uint8_t flags;        // bo*
    uint8_t state;        // low 4 bits bs*; the high 4 bits are kept by every writer
    int16_t oddsFor;      // fixed: a of a to b; even, floating: 1; pool: outcomes
    int16_t oddsAgainst;  // fixed: b; even, floating: 1; pool: 1, once settled the winner
    int16_t slotCount;    // slots in use, reserved ones included
    int16_t againstCount;
    float totalFor;      // pool: dollars staked in total
    float totalAgainst;  // pool: the stake of one wager
    WagerSlot slots[kSlotsInBet];
    bets::DateStamp startDate;
    bets::DateStamp endDate;
    bets::DateStamp settlementDate;
    char proposition[kPropositionSize];  // NUL-terminated; lines end in a blank and a line feed
    uint8_t reserved[90];                // zero, but for the NUL of a 128-character proposition
};

struct ContinuationRecord {
    int16_t prevLink;  // the bet for the first one, else the previous continuation record
    int16_t nextLink;  // 0 = none
    WagerSlot slots[kSlotsPerContinuation];
    uint8_t reserved[4];
};
#pragma pack(pop)

static_assert(sizeof(WagerSlot) == 6);
static_assert(offsetof(WagerSlot, amount) == 2);

static_assert(sizeof(BetRecord) == kBetRecordSize);
static_assert(offsetof(BetRecord, prevLink) == 0);
static_assert(offsetof(BetRecord, nextLink) == 2);
static_assert(offsetof(BetRecord, result) == 4);
static_assert(offsetof(BetRecord, firstContinuation) == 6);
static_assert(offsetof(BetRecord, kind) == 8);
static_assert(offsetof(BetRecord, category) == 10);
static_assert(offsetof(BetRecord, number) == 12);
static_assert(offsetof(BetRecord, author) == 14);
static_assert(offsetof(BetRecord, referee) == 16);
static_assert(offsetof(BetRecord, flags) == 18);
static_assert(offsetof(BetRecord, state) == 19);
static_assert(offsetof(BetRecord, oddsFor) == 20);
static_assert(offsetof(BetRecord, oddsAgainst) == 22);
static_assert(offsetof(BetRecord, slotCount) == 24);
static_assert(offsetof(BetRecord, againstCount) == 26);
static_assert(offsetof(BetRecord, totalFor) == 28);
static_assert(offsetof(BetRecord, totalAgainst) == 32);
static_assert(offsetof(BetRecord, slots) == 36);
static_assert(offsetof(BetRecord, startDate) == 84);
static_assert(offsetof(BetRecord, endDate) == 98);
static_assert(offsetof(BetRecord, settlementDate) == 112);
static_assert(offsetof(BetRecord, proposition) == 126);
static_assert(offsetof(BetRecord, reserved) == 254);

static_assert(sizeof(ContinuationRecord) == kBetRecordSize);
static_assert(offsetof(ContinuationRecord, prevLink) == 0);
static_assert(offsetof(ContinuationRecord, nextLink) == 2);
static_assert(offsetof(ContinuationRecord, slots) == 4);
static_assert(offsetof(ContinuationRecord, reserved) == 340);

// The little-endian file bytes of the records and back.
void encodeBetRecord(const BetRecord& bet, uint8_t bytes[kBetRecordSize]);
BetRecord decodeBetRecord(const uint8_t bytes[kBetRecordSize]);
// The fields before the dates only, for a reader that walks thousands of records and looks at
// their text, if at all, in the file's bytes: the rest of bet is left as it was.
void decodeBetFields(const uint8_t bytes[kBetRecordSize], BetRecord& bet);
void encodeContinuationRecord(const ContinuationRecord& record, uint8_t bytes[kBetRecordSize]);
ContinuationRecord decodeContinuationRecord(const uint8_t bytes[kBetRecordSize]);

// Where wager index i lies: in the bet itself (continuation -1), or in slot `slot` of the
// continuation-th record of the bet's continuation chain, counting from 0.
struct SlotPlace {
    int continuation;
    int slot;
};
constexpr SlotPlace slotPlace(int index) {
    if (index < kSlotsInBet) return {-1, index};
    return {(index - kSlotsInBet) / kSlotsPerContinuation,
            (index - kSlotsInBet) % kSlotsPerContinuation};
}

inline uint8_t betState(const BetRecord& bet) {
    return bet.state & kStateMask;
}
// Sets the low 4 bits, keeping the high ones.
inline void setBetState(BetRecord& bet, uint8_t state) {
    bet.state = static_cast<uint8_t>((bet.state & ~kStateMask) | (state & kStateMask));
}
