// Stations on two machines: one data directory reached through two mounts of one GlusterFS
// volume (WAGORA_CLUSTER_A and WAGORA_CLUSTER_B name them; tests/cluster/run.sh sets them up).
// A lock taken through one mount is seen through the other, and stations on both, killed at
// random, leave sound files and every dollar accounted for: each reads, under its locks, what
// the other mount's stations wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/shared_file.h"
#include "tests/stress/slot_totals.h"
#include "tests/stress/station_runs.h"
#include "tests/unit/scratch_dir.h"

namespace {

// The directory name under both mounts: one data directory seen from two machines.
struct SharedDirectory {
    std::string a;
    std::string b;
};

SharedDirectory sharedDirectory(const std::string& name) {
    const char* a = std::getenv("WAGORA_CLUSTER_A");
    const char* b = std::getenv("WAGORA_CLUSTER_B");
    if (!a || !b) return {};
    const SharedDirectory dir{std::string(a) + "/" + name, std::string(b) + "/" + name};
    std::filesystem::remove_all(dir.a);
    std::filesystem::create_directory(dir.a);
    return dir;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// wg_check through one mount: sound, no change left undone, the money the ledger gave out to the
// cent.
void expectSound(const std::string& directory, const Ledger& ledger) {
    const ProcessRun check = runWgCheck(directory);
    EXPECT_EQ(check.status, 0) << directory << ":\n" << check.out << check.err;
    EXPECT_EQ(check.out.find("journal:"), std::string::npos) << "a change left undone";
    EXPECT_EQ(cents(reportedTotal(check.out)), cents(ledger.expectedTotal()))
        << directory << ":\n"
        << check.out;
}

class Cluster : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("WAGORA_CLUSTER_A")) GTEST_FAIL() << "run through tests/cluster/run.sh";
    }
};

// A process on mount B holds every byte of the bet file; the login's self-test through mount A
// passes, and A sees B's lock, until B is killed.
TEST_F(Cluster, LockTakenThroughOneMountIsSeenThroughTheOther) {
    const SharedDirectory dir = sharedDirectory("locks");
    ScratchDir logs;
    ASSERT_EQ(runStation(dir.a, {0, 1u, 5, {}}, logs.file("start")).status, 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        platform::SharedFile file;
        const bool held = file.open(dir.b + "/wg_bets.dat", false) &&
                          file.tryLock(0, UINT32_MAX) == platform::LockResult::granted;
        if (::write(ready[1], held ? "y" : "n", 1) != 1 || !held) ::_exit(1);
        for (;;) ::pause();
    }
    char held = 'n';
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    const std::string bets = dir.a + "/wg_bets.dat";
    EXPECT_TRUE(platform::locksWork(bets));
    platform::SharedFile file;
    ASSERT_TRUE(file.open(bets, false));
    EXPECT_EQ(file.tryLock(0, 1), platform::LockResult::busy);
    EXPECT_EQ(file.tryLock(1000, 64, platform::LockMode::shared), platform::LockResult::busy);

    ::kill(holder, SIGKILL);
    waitForExit(holder);
    EXPECT_EQ(file.lockFor(0, 1, 5000), platform::LockResult::granted);
    EXPECT_TRUE(platform::locksWork(bets));
}

// Four stations on each mount, killed at random and started again; wg_check through each mount
// afterwards.
TEST_F(Cluster, StationsOnTwoMountsKilledAtRandomLeaveSoundFilesAndTheMoneyHandedOut) {
    const SharedDirectory dir = sharedDirectory("killed");
    ScratchDir logs;
    // Accounts, categories and bets first, by a station on each mount run to its end.
    Ledger ledger;
    std::vector<pid_t> preparing;
    for (int s = 0; s < 2; ++s) {
        preparing.push_back(startStation(s == 0 ? dir.a : dir.b, {s, 7u, 100, {}},
                                         logs.file("prepare-" + std::to_string(s))));
    }
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(waitForExit(preparing[s]), 0);
        addToLedger(fileText(logs.file("prepare-" + std::to_string(s))), ledger);
    }
    const auto start = std::chrono::steady_clock::now();
    const KillPlan plan{8, 40 * stressScale(), 300, 100000, 400000};
    for (int status : playWithKills({dir.a, dir.b}, plan, logs.path(), 20261218u)) {
        EXPECT_EQ(status, 0);
    }
    Ledger played;
    for (const auto& entry : std::filesystem::directory_iterator(logs.path())) {
        addToLedger(fileText(entry.path()), played);
    }
    std::cout << played.operations << " operations by 8 stations on two mounts, " << plan.kills
              << " killed, in " << secondsSince(start) << " s\n";

    expectSound(dir.b, ledger);
    expectSound(dir.a, ledger);
    for (const std::string& fault : totalsAgainstSlots(dir.a)) ADD_FAILURE() << fault;
    for (const std::string& fault : playersOffTheCent(dir.a)) ADD_FAILURE() << fault;
}

// Eight stations start at once in an empty directory, four on each mount, and run to their
// end: whichever creates a file, every station reads, under its locks, what the others wrote
// to it, though some of them keep the files they created open all along.
TEST_F(Cluster, StationsOnTwoMountsStartingInAnEmptyDirectoryLeaveSoundFiles) {
    const SharedDirectory dir = sharedDirectory("created");
    ScratchDir logs;
    constexpr int kStations = 8;
    const long operations = 250L * stressScale();
    std::vector<pid_t> stations;
    for (int s = 0; s < kStations; ++s) {
        stations.push_back(startStation(s % 2 == 0 ? dir.a : dir.b, {s, 30u + s, operations, {}},
                                        logs.file("station-" + std::to_string(s))));
    }
    Ledger ledger;
    for (int s = 0; s < kStations; ++s) {
        const int status = waitOrKill(stations[s], 240000 * stressScale());
        const std::string log = fileText(logs.file("station-" + std::to_string(s)));
        EXPECT_EQ(status, 0) << lastLines(log, 20);
        addToLedger(log, ledger);
    }
    EXPECT_EQ(ledger.operations, kStations * operations);
    expectSound(dir.a, ledger);
    for (const std::string& fault : totalsAgainstSlots(dir.b)) ADD_FAILURE() << fault;
}

}  // namespace
