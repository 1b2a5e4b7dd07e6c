// Stations that fail: killed in the middle of a change while they hold each kind of lock,
// aborted by a short read, refused a write (a short write, a full disk). No lock stays held,
// the other stations carry on, and the change is undone whole: the files are sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "notices/notice_record.h"
#include "platform/journal_format.h"
#include "platform/shared_file.h"
#include "tests/stress/station_runs.h"
#include "tests/unit/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "2026/06/03-09";
constexpr const char* kDataFiles[] = {"wg_setup.dat", "wg_names.dat", "wg_cats.dat", "wg_bets.dat",
                                      "wg_note.dat"};
// A station that waits longer than this for another has hung.
constexpr int kHangMs = 60000;

// Whether the journal of directory holds a change a station left half done.
bool changeLeft(const std::string& directory) {
    const std::string journal = fileText(directory + "/" + platform::kJournalFileName);
    return platform::journalHeaderHolds(reinterpret_cast<const uint8_t*>(journal.data()),
                                        journal.size());
}

// The data files some station still holds a lock in.
std::vector<std::string> filesStillLocked(const std::string& directory) {
    std::vector<std::string> locked;
    for (const char* name : kDataFiles) {
        platform::SharedFile file;
        if (!file.open(directory + "/" + name, false)) continue;
        if (file.tryLock(0, 0x7FFFFFFF) != platform::LockResult::granted) locked.push_back(name);
    }
    return locked;
}

class StationFaults : public ::testing::Test {
protected:
    // A data directory of some play (accounts, categories, bets with wagers, notices), made by
    // three stations one after another on a stopped clock, so that it is the same every time.
    static void SetUpTestSuite() {
        prepared = new ScratchDir;
        for (int s = 0; s < 3; ++s) {
            const pid_t pid = startStation(prepared->path(), {s, 11, 200, {"--clock", kClock}},
                                           prepared->file("prepare.log"));
            ASSERT_EQ(waitForExit(pid), 0);
        }
        fs::remove(prepared->file("prepare.log"));
    }
    static void TearDownTestSuite() {
        delete prepared;
        prepared = nullptr;
    }

    // A fresh copy of the prepared directory.
    std::string copyOfPrepared(const std::string& name) {
        const std::string directory = work.file(name);
        fs::copy(prepared->path(), directory);
        return directory;
    }
    std::string logOf(const std::string& name) const { return work.file(name + ".log"); }

    // The station whose fault is tested: alone on its copy it does the same every time.
    static StationRun victim(std::vector<std::string> options, unsigned seed = 5) {
        options.insert(options.end(), {"--clock", kClock});
        return {9, seed, 200, options};
    }

    // Starts the victim, which must stop holding its lock; the pid.
    pid_t stoppedVictim(const std::string& directory, const std::vector<std::string>& options,
                        unsigned seed, const std::string& log) {
        const pid_t pid = startStation(directory, victim(options, seed), log);
        EXPECT_TRUE(waitForText(log, "stopped holding", 20000)) << lastLines(fileText(log), 10);
        return pid;
    }

    // Three stations at play on directory meanwhile; they must all finish their operations.
    std::vector<pid_t> startOthers(const std::string& directory, const std::string& logName) {
        std::vector<pid_t> others;
        for (int s = 0; s < 3; ++s) {
            others.push_back(startStation(directory, {s, 70u + s, 60, {}},
                                          logOf(logName + "-other-" + std::to_string(s))));
        }
        return others;
    }
    void expectOthersFinish(const std::vector<pid_t>& others, const std::string& logName) {
        for (size_t s = 0; s < others.size(); ++s) {
            const std::string log = logOf(logName + "-other-" + std::to_string(s));
            EXPECT_EQ(waitOrKill(others[s], kHangMs), 0)
                << "station " << s << " did not carry on:\n"
                << lastLines(fileText(log), 10);
        }
    }

    // How often the others waited a second for a lock, or found a bet in use.
    int waitsOfOthers(const std::string& logName) const {
        int waits = 0;
        for (int s = 0; s < 3; ++s) {
            const std::string log = fileText(logOf(logName + "-other-" + std::to_string(s)));
            for (const char* wait : {"waiting for another station", " busy"}) {
                for (size_t at = log.find(wait); at != std::string::npos;
                     at = log.find(wait, at + 1)) {
                    ++waits;
                }
            }
        }
        return waits;
    }

    static ScratchDir* prepared;
    ScratchDir work;
};

ScratchDir* StationFaults::prepared = nullptr;

TEST_F(StationFaults, AStationKilledInTheMiddleOfAChangeLeavesNothingHalfDone) {
    struct Case {
        const char* stop;  // the lock, and the writes made under it before the stop
        const char* only;  // the operations the victim runs
        unsigned seed;     // the victim's: the settlement it reaches has wagers to book
    };
    const Case cases[] = {
        // Settling: the bet written settled, still in its category's chain.
        {"record-0:1", "settle,log-in", 5},
        // Wagering: its commit stopped after the journal's write, before the records'.
        {"shown-bet:1", "wager", 5},
        // Wagering: its commit stopped after the journal and the first record (the stake about
        // to move where the slot lies in the bet; no lock of the player's record is taken).
        {"shown-bet:2", "wager", 5},
        // Settling: the first wager booked, its notice and the other wagers not.
        {"notice-mutex:0", "settle,log-in", 9},
        // Opening an account: the record written, the count not raised.
        {"names-header:2", "open-account", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        const std::vector<std::string> options{"--stop-holding", c.stop, "--only", c.only};
        std::string name = c.stop;
        std::replace(name.begin(), name.end(), ':', '-');

        // Alone: the change stays half done until the next station starts and undoes it.
        const std::string alone = copyOfPrepared(name + "-alone");
        pid_t pid = stoppedVictim(alone, options, c.seed, logOf(name + "-alone"));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(waitForExit(pid), 128 + SIGKILL);
        EXPECT_TRUE(changeLeft(alone)) << "killed inside a change";
        // wg_check checks the files as they will be once it is undone, and undoes nothing.
        const ProcessRun left = runWgCheck(alone);
        EXPECT_EQ(left.status, 0) << left.out;
        EXPECT_EQ(left.out.rfind("journal: a change left unfinished, ", 0), 0u) << left.out;
        EXPECT_TRUE(changeLeft(alone));
        EXPECT_EQ(runStation(alone, {1, 3, 0, {}}, logOf(name + "-next")).status, 0);
        EXPECT_FALSE(changeLeft(alone));
        const ProcessRun undone = runWgCheck(alone);
        EXPECT_EQ(undone.status, 0) << undone.out;

        // Among others, who wait for the lock and go on once it is killed.
        const std::string shared = copyOfPrepared(name + "-shared");
        pid = stoppedVictim(shared, options, c.seed, logOf(name + "-shared"));
        const std::vector<pid_t> others = startOthers(shared, name);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        ::kill(pid, SIGKILL);
        EXPECT_EQ(waitForExit(pid), 128 + SIGKILL);
        expectOthersFinish(others, name);
        EXPECT_GT(waitsOfOthers(name), 0) << "no other station met the lock";
        EXPECT_EQ(filesStillLocked(shared), std::vector<std::string>{});
        const ProcessRun afterwards = runWgCheck(shared);
        EXPECT_EQ(afterwards.status, 0) << afterwards.out << afterwards.err;
    }
}

TEST_F(StationFaults, AShortReadAbortsAndAShortWriteIsRolledBackWhileTheStationGoesOn) {
    struct Case {
        const char* name;
        const char* option;
        const char* fault;
        const char* message;
        int status;
    };
    // Under record 0 a settlement reads at least five times, the fifth after it wrote the bet
    // settled; its second write follows that first one.
    const Case cases[] = {
        {"short-read", "--short-read", "wg_bets.dat:5@record-0", "Unable to read bet file.", 3},
        {"short-write", "--short-write", "wg_bets.dat:2@record-0", "Unable to write bet file.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = copyOfPrepared(c.name);
        const std::vector<pid_t> others = startOthers(directory, c.name);
        const ProcessRun failed = runStation(
            directory, victim({c.option, c.fault, "--only", "settle,log-in"}), logOf(c.name));
        EXPECT_EQ(failed.status, c.status);
        EXPECT_EQ(failed.err, c.status == 3 ? "Abnormal program termination\r\n" : "");
        const std::string log = fileText(logOf(c.name));
        EXPECT_NE(log.find(std::string("message \"") + c.message + "\""), std::string::npos)
            << lastLines(log, 5);
        expectOthersFinish(others, c.name);
        EXPECT_EQ(filesStillLocked(directory), std::vector<std::string>{});
        const ProcessRun described = runWgCheck(directory);
        EXPECT_EQ(described.status, 0) << described.out;
    }
}

TEST_F(StationFaults, AFullDiskRollsBackTheChangeItStruckAndTheStationGoesOn) {
    // No room for the third notice the station appends (7 bytes of it fit).
    const std::string full = copyOfPrepared("full");
    const double before = reportedTotal(runWgCheck(full).out);
    EXPECT_EQ(
        waitForExit(startStation(full, victim({"--full-disk", "wg_note.dat:3:7"}), logOf("full"))),
        0);
    const std::string log = fileText(logOf("full"));
    EXPECT_NE(log.find("fault full-disk wg_note.dat"), std::string::npos);
    EXPECT_NE(log.find("message \"Unable to write notice file.\""), std::string::npos);
    EXPECT_NE(log.find(" unwritten"), std::string::npos) << "the change struck is undone";
    EXPECT_NE(log.find(" done"), std::string::npos) << lastLines(log, 5);

    const ProcessRun check = runWgCheck(full);
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(fs::file_size(full + "/wg_note.dat") % notices::noticeDiskSize, 0u);
    Ledger ledger;
    addToLedger(log, ledger);
    EXPECT_NEAR(reportedTotal(check.out), before + ledger.expectedTotal(), 0.01);
}

}  // namespace
