// Stations at random play on one data directory, eight to their end or four killed again and
// again: afterwards wg_check finds the files sound (every player's staked equal to his open
// stakes among them), each unsettled bet's totals are the sum of its wager slots, and the money
// of all accounts is what was handed out, to the cent, every amount on file a whole number of
// cents.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "accounts/names_file.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "bets/wager_slots.h"
#include "common/paths.h"
#include "platform/user_message.h"
#include "tests/stress/station_runs.h"
#include "tests/unit/scratch_dir.h"

namespace {

constexpr int kStations = 8;

// Whole cents of an amount, or none when it is not the float nearest a whole number of cents
// (a -0, which shows as "-0.00", is not).
std::optional<long long> exactCents(float amount) {
    const long long cents = std::llround(static_cast<double>(amount) * 100);
    const auto nearest = static_cast<float>(static_cast<double>(cents) / 100);
    if (std::memcmp(&nearest, &amount, sizeof amount) != 0) return std::nullopt;
    return cents;
}

long long cents(double amount) {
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
std::vector<std::string> playersOffTheCent(const std::string& directory) {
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
    const std::vector<std::string> play{
        "--only", "wager,create-bet,settle,view,log-in,edit-bet,change-password,create-category"};
    constexpr int kPlayers = 4;
    const int kills = 60 * stressScale();
    std::mt19937 random(20260604u);
    auto start = [&](int s, unsigned seed) {
        return startStation(data.path(), {s, seed, 300, play},
                            logs.file("play-" + std::to_string(s) + "-" + std::to_string(seed)));
    };
    std::vector<pid_t> stations;
    for (int s = 0; s < kPlayers; ++s) stations.push_back(start(s, 100u + s));
    for (int k = 0; k < kills; ++k) {
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 8000));
        const int s = static_cast<int>(random() % kPlayers);
        ::kill(stations[s], SIGKILL);
        waitForExit(stations[s]);
        stations[s] = start(s, 200u + k);
    }
    for (pid_t pid : stations) EXPECT_EQ(waitOrKill(pid, 120000), 0);

    const ProcessRun check = runWgCheck(data.path());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out.find("journal:"), std::string::npos) << "a change left undone";
    EXPECT_EQ(cents(reportedTotal(check.out)), cents(ledger.expectedTotal())) << check.out;
    for (const std::string& fault : totalsAgainstSlots(data.path())) ADD_FAILURE() << fault;
}

}  // namespace
