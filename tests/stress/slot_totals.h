// What the stations' runs must leave behind, read back from a data directory: every unsettled
// bet's totals the sum of its wager slots, every amount on file a whole number of cents.
#pragma once

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "accounts/names_file.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "platform/user_message.h"

// Whole cents of an amount, or none when it is not the float nearest a whole number of cents
// (a -0, which shows as "-0.00", is not).
inline std::optional<long long> exactCents(float amount) {
    const long long cents = std::llround(static_cast<double>(amount) * 100);
    const auto nearest = static_cast<float>(static_cast<double>(cents) / 100);
    if (std::memcmp(&nearest, &amount, sizeof amount) != 0) return std::nullopt;
    return cents;
}

inline long long cents(double amount) {
    return std::llround(amount * 100);
}

// What an unsettled bet's totals should be after the wagers its slots hold, in cents.
struct SlotSums {
    long long forSum = 0;
    long long againstSum = 0;
    int against = 0;
    int wagers = 0;
};

// Every player's free funds and staked that are not whole cents.
inline std::vector<std::string> playersOffTheCent(const std::string& directory) {
    std::vector<std::string> faults;
    namesPath = directory + "/wg_names.dat";
    if (!openNamesFile()) return {"cannot open the names file"};
    const int count = readPlayerCount();
    for (int id = 0; id < count; ++id) {
        PlayerRecord record;
        if (!readPlayerRecord(id, record)) {
            faults.push_back("player " + std::to_string(id) + " unread");
        } else if (!exactCents(record.freeFunds) || !exactCents(record.staked)) {
            faults.push_back("player " + std::to_string(id) + ": free funds " +
                             std::to_string(record.freeFunds) + ", staked " +
                             std::to_string(record.staked) + " are not whole cents");
        }
    }
    closeNamesFile();
    return faults;
}

// Compares every unsettled bet's totals and againstCount with its slots; the differences.
inline std::vector<std::string> totalsAgainstSlots(const std::string& directory) {
    std::vector<std::string> faults;
    betsPath = directory + "/wg_bets.dat";
    if (!openBetFile()) return {"cannot open the bet file"};
    const platform::MessageHook previous = platform::setMessageHook(
        [&faults](platform::MessageKind, const std::string& text) { faults.push_back(text); });
    const BetFileHeader header = readBetHeader();
    for (int c = 0; c < kMaxCategories; ++c) {
        int link = header.categoryHead[c];
        for (int steps = 0; link > 0 && link <= header.lastRecord && steps <= header.lastRecord;
             ++steps) {
            const BetRecord bet = readBet(link);
            SlotSums sums;
            bool offTheCent = !exactCents(bet.totalFor) || !exactCents(bet.totalAgainst);
            walkWagerSlots(bet, [&](int, const WagerSlot& slot, int16_t) {
                offTheCent = offTheCent || !exactCents(slot.amount);
                if (slot.amount > 0) sums.forSum += cents(slot.amount);
                if (slot.amount < 0) {
                    sums.againstSum -= cents(slot.amount);
                    ++sums.against;
                }
                if (slot.amount != 0) ++sums.wagers;
                return true;
            });
            const bool pool = bet.kind == bkPool;
            const long long expectFor = pool ? sums.wagers * cents(bet.totalAgainst) : sums.forSum;
            const long long expectAgainst = pool ? cents(bet.totalAgainst) : sums.againstSum;
            const int expectCount = pool ? 0 : sums.against;
            if (offTheCent || cents(bet.totalFor) != expectFor ||
                cents(bet.totalAgainst) != expectAgainst || bet.againstCount != expectCount) {
                faults.push_back("bet #" + std::to_string(link) + ": totals " +
                                 std::to_string(bet.totalFor) + " / " +
                                 std::to_string(bet.totalAgainst) + " (" +
                                 std::to_string(bet.againstCount) + " against), slots say " +
                                 std::to_string(expectFor) + " / " + std::to_string(expectAgainst) +
                                 " cents (" + std::to_string(expectCount) + ")");
            }
            link = bet.nextLink;
        }
    }
    platform::setMessageHook(previous);
    closeBetFile();
    return faults;
}
