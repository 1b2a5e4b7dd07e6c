// What the stations' runs must leave behind, read back from a data directory: every unsettled
// bet's totals the sum of its wager slots, and the money within what float stores lose.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "platform/user_message.h"

// Float stores lose a little at every booking: a cent, plus a part in 100,000 of the amount.
inline double moneyTolerance(double total) {
    return 0.01 + std::abs(total) * 1e-5;
}

// What an unsettled bet's totals should be after the wagers its slots hold.
struct SlotSums {
    double forSum = 0;
    double againstSum = 0;
    int against = 0;
    int wagers = 0;
};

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
            walkWagerSlots(bet, [&sums](int, const WagerSlot& slot, int16_t) {
                if (slot.amount > 0) sums.forSum += slot.amount;
                if (slot.amount < 0) {
                    sums.againstSum -= slot.amount;
                    ++sums.against;
                }
                if (slot.amount != 0) ++sums.wagers;
                return true;
            });
            const bool pool = bet.kind == bkPool;
            const double expectFor = pool ? sums.wagers * double{bet.totalAgainst} : sums.forSum;
            const double expectAgainst = pool ? bet.totalAgainst : sums.againstSum;
            const int expectCount = pool ? 0 : sums.against;
            if (std::abs(bet.totalFor - expectFor) > moneyTolerance(expectFor) ||
                std::abs(bet.totalAgainst - expectAgainst) > moneyTolerance(expectAgainst) ||
                bet.againstCount != expectCount) {
                faults.push_back("bet #" + std::to_string(link) + ": totals " +
                                 std::to_string(bet.totalFor) + " / " +
                                 std::to_string(bet.totalAgainst) + " (" +
                                 std::to_string(bet.againstCount) + " against), slots say " +
                                 std::to_string(expectFor) + " / " + std::to_string(expectAgainst) +
                                 " (" + std::to_string(expectCount) + ")");
            }
            link = bet.nextLink;
        }
    }
    platform::setMessageHook(previous);
    closeBetFile();
    return faults;
}
