// Stations at random play on one data directory, eight to their end or four killed again and
// again: afterwards wg_check finds the files sound (every player's staked equal to his open
// stakes among them), each unsettled bet's totals are the sum of its wager slots, and the money
// of all accounts is what was handed out, to the cent, every amount on file a whole number of
// cents.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/stress/slot_totals.h"
#include "tests/stress/station_runs.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr int kStations = 8;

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
    EXPECT_EQ(cents(total), cents(ledger.expectedTotal()))
        << "handed out " << ledger.handedOut << ", changed by managers " << ledger.changed << "\n"
        << check.out;

    for (const std::string& fault : totalsAgainstSlots(data.path())) ADD_FAILURE() << fault;
    for (const std::string& fault : playersOffTheCent(data.path())) ADD_FAILURE() << fault;
    std::cout << kStations << " stations, " << ledger.operations << " operations, "
              << ledger.accounts << " accounts\n"
              << check.out;
}

// Stations killed at random moments, most of them in the middle of a change, and started again:
// the next station to take the write lock undoes what a killed one left half done, so the files
// stay sound and hold the money that was handed out.
TEST(StationsStress, StationsKilledAtRandomLeaveSoundFilesAndTheMoneyHandedOut) {
    ScratchDir data;
    ScratchDir logs;
    // Accounts, categories and bets first, by stations that run to their end.
    Ledger ledger;
    for (int s = 0; s < 3; ++s) {
        const std::string log = logs.file("prepare-" + std::to_string(s) + ".log");
        ASSERT_EQ(waitForExit(startStation(data.path(), {s, 7u, 100, {}}, log)), 0);
        addToLedger(fileText(log), ledger);
    }
    // Then play that moves money only between accounts, with a kill every few milliseconds.
    const KillPlan plan{4, 60 * stressScale(), 300, 2000, 10000};
    for (int status : playWithKills({data.path()}, plan, logs.path(), 20260604u)) {
        EXPECT_EQ(status, 0);
    }

    const ProcessRun check = runWgCheck(data.path());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out.find("journal:"), std::string::npos) << "a change left undone";
    EXPECT_EQ(cents(reportedTotal(check.out)), cents(ledger.expectedTotal())) << check.out;
    for (const std::string& fault : totalsAgainstSlots(data.path())) ADD_FAILURE() << fault;
}

}  // namespace
