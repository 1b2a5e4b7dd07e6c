// Bet and category files written straight into a data directory, for tests that start from
// bets already stored: each bet joins the chain of its category (or, settled, the settled
// chain) in the order given, numbered from record 1; its slots beyond the eighth go to
// continuation records after the last bet.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "bets/categories.h"

struct StoredBet {
    BetRecord bet;  // terms, category, state; links, number and slots are filled in
    std::vector<WagerSlot> slots;
};

inline std::string recordBytes(const uint8_t bytes[kBetRecordSize]) {
    return std::string(reinterpret_cast<const char*>(bytes), kBetRecordSize);
}

// The bytes of wg_bets.dat holding bets, with categoryCount categories.
inline std::string betFile(std::vector<StoredBet> bets, int categoryCount) {
    BetFileHeader header{};
    header.categoryCount = static_cast<int16_t>(categoryCount);
    int16_t lastRecord = static_cast<int16_t>(bets.size());
    std::vector<ContinuationRecord> continuations;
    for (size_t i = 0; i < bets.size(); ++i) {
        BetRecord& bet = bets[i].bet;
        const auto n = static_cast<int16_t>(i + 1);
        bet.number = n;
        bet.slotCount = static_cast<int16_t>(bets[i].slots.size());
        int16_t previous = 0;  // the record that links to the next continuation record
        for (size_t k = 0; k < bets[i].slots.size(); ++k) {
            const SlotPlace place = slotPlace(static_cast<int>(k));
            if (place.continuation < 0) {
                bet.slots[place.slot] = bets[i].slots[k];
                continue;
            }
            if (place.slot == 0) {
                const auto r = ++lastRecord;
                continuations.push_back(ContinuationRecord{});
                continuations.back().prevLink = previous == 0 ? n : previous;
                if (previous == 0) bet.firstContinuation = r;
                if (previous != 0) continuations[previous - bets.size() - 1].nextLink = r;
                previous = r;
            }
            continuations.back().slots[place.slot] = bets[i].slots[k];
        }
        if (betState(bet) == bsSettled) {
            if (header.settledHead == 0) {
                header.settledHead = n;
            } else {
                bets[header.settledTail - 1].bet.nextLink = n;
            }
            header.settledTail = n;
            continue;
        }
        const int c = bet.category;
        bet.prevLink = header.categoryTail[c];
        if (header.categoryTail[c] == 0) {
            header.categoryHead[c] = n;
        } else {
            bets[header.categoryTail[c] - 1].bet.nextLink = n;
        }
        header.categoryTail[c] = n;
        ++header.unsettledCount;
    }
    header.lastRecord = lastRecord;

    uint8_t bytes[kBetRecordSize];
    encodeBetFileHeader(header, bytes);
    std::string file = recordBytes(bytes);
    for (const StoredBet& b : bets) {
        encodeBetRecord(b.bet, bytes);
        file += recordBytes(bytes);
    }
    for (const ContinuationRecord& r : continuations) {
        encodeContinuationRecord(r, bytes);
        file += recordBytes(bytes);
    }
    return file;
}

// The bytes of wg_cats.dat naming categories 0, 1, ... in order.
inline std::string categoryFile(const std::vector<std::string>& names) {
    std::string file;
    for (size_t i = 0; i < names.size(); ++i) {
        char record[kCategoryRecordSize + 1];
        std::snprintf(record, sizeof record, "%-26.25s%2d", names[i].c_str(), static_cast<int>(i));
        file += std::string(record, 28) + '\0' + '\n';
    }
    return file;
}
