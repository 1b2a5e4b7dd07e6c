// Eight stations at random play on one data directory: afterwards wg_check finds the files
// sound (every player's staked equal to his open stakes among them), each unsettled bet's
// totals are the sum of its wager slots, and the money of all accounts is what was handed out.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "platform/user_message.h"
#include "tests/stress/station_runs.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr int kStations = 8;

// Float stores lose a little at every booking: a cent, plus a part in 100,000 of the amount.
double moneyTolerance(double total) {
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
std::vector<std::string> totalsAgainstSlots(const std::string& directory) {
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

TEST(StationsStress, EightStationsLeaveSoundFilesAndEveryDollarAccountedFor) {
    ScratchDir data;
    ScratchDir logs;
    const long operations = 400L * stressScale();
    std::vector<pid_t> stations;
    for (int s = 0; s < kStations; ++s) {
        stations.push_back(startStation(data.path(), {s, 20260603u, operations, {}},
                                        logs.file("station-" + std::to_string(s) + ".log")));
    }
    Ledger ledger;
    for (int s = 0; s < kStations; ++s) {
        const int status = waitForExit(stations[s]);
        const std::string log = fileText(logs.file("station-" + std::to_string(s) + ".log"));
        EXPECT_EQ(status, 0) << "station " << s << " ended with:\n" << lastLines(log, 20);
        addToLedger(log, ledger);
    }
    EXPECT_EQ(ledger.operations, kStations * operations);

    const ProcessRun check = runWgCheck(data.path());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    const double total = reportedTotal(check.out);
    EXPECT_NEAR(total, ledger.expectedTotal(), moneyTolerance(ledger.expectedTotal()))
        << "handed out " << ledger.handedOut << ", changed by managers " << ledger.changed << "\n"
        << check.out;

    for (const std::string& fault : totalsAgainstSlots(data.path())) ADD_FAILURE() << fault;
    std::cout << kStations << " stations, " << ledger.operations << " operations, "
              << ledger.accounts << " accounts\n"
              << check.out;
}

}  // namespace
