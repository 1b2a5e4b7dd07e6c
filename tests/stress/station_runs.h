// Running stations (wg_station) and wg_check of this build on a data directory, and reading
// back what the stations' logs account for.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/child_process.h"

inline std::string programPath(const std::string& name) {
    const char* binDir = std::getenv("WAGORA_BIN_DIR");
    return std::string(binDir ? binDir : ".") + "/" + name;
}

// How many times longer than in `make test` the stress runs are (WAGORA_STRESS_SCALE; `make
// stress` sets it).
inline int stressScale() {
    const char* scale = std::getenv("WAGORA_STRESS_SCALE");
    const int value = scale ? std::atoi(scale) : 1;
    return value > 0 ? value : 1;
}

// One station's run: its number, seed, operations and extra options (faults).
struct StationRun {
    int station;
    unsigned seed;
    long operations;
    std::vector<std::string> options;
};

inline std::vector<std::string> stationCommand(const StationRun& run, const std::string& logPath) {
    std::vector<std::string> command{programPath("tests/wg_station"),
                                     "--station",
                                     std::to_string(run.station),
                                     "--seed",
                                     std::to_string(run.seed),
                                     "--ops",
                                     std::to_string(run.operations),
                                     "--log",
                                     logPath};
    command.insert(command.end(), run.options.begin(), run.options.end());
    return command;
}

// Starts a station on directory, logging to logPath; its own output goes to /dev/null.
inline pid_t startStation(const std::string& directory, const StationRun& run,
                          const std::string& logPath) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid =
        startProcess(stationCommand(run, logPath), {{"WAGORA", directory}}, null, null);
    ::close(null);
    return pid;
}

// Runs a station to its end, its standard output and error kept.
inline ProcessRun runStation(const std::string& directory, const StationRun& run,
                             const std::string& logPath) {
    return runProcess(stationCommand(run, logPath), {{"WAGORA", directory}});
}

// The exit status of pid (128 + the signal's number when a signal ended it), or -1 when it has
// not ended within timeoutMs: it is killed then.
inline int waitOrKill(pid_t pid, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    waitForExit(pid);
    return -1;
}

// runProcess with a time limit: status -1 when the program hung and was killed.
inline ProcessRun runWithin(const std::vector<std::string>& command, const EnvChanges& env,
                            int timeoutMs) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status =
        waitOrKill(startProcess(command, env, ::fileno(out), ::fileno(err)), timeoutMs);
    return {status, readBack(out), readBack(err)};
}

inline ProcessRun runWgCheck(const std::string& directory) {
    return runProcess({programPath("wg_check"), directory});
}

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last count lines of text.
inline std::string lastLines(const std::string& text, int count) {
    size_t at = text.size();
    while (count-- >= 0 && at > 0) at = text.rfind('\n', at - 1);
    return at == std::string::npos || at == 0 ? text : text.substr(at + 1);
}

// Waits until the file holds text (a station's log line), at most timeoutMs.
inline bool waitForText(const std::string& path, const std::string& text, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (fileText(path).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The money the logs account for (see station.h), and the operations they record.
struct Ledger {
    double handedOut = 0;
    double changed = 0;
    long operations = 0;
    long accounts = 0;

    double expectedTotal() const { return handedOut + changed; }
};

inline void addToLedger(const std::string& log, Ledger& ledger) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            const size_t equals = word.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = word.substr(0, equals);
            // Amounts are whole cents, logged with more decimals than a float holds.
            const double value = std::round(std::atof(word.c_str() + equals + 1) * 100) / 100;
            if (key == "handed-out") {
                ledger.handedOut += value;
                ++ledger.accounts;
            } else if (key == "changed") {
                ledger.changed += value;
            }
        }
        if (line.find(" done") != std::string::npos) {
            ledger.operations += std::atol(line.c_str() + line.find('#') + 1);
        }
    }
}

// The total that a wg_check text report prints on its money line.
inline double reportedTotal(const std::string& report) {
    const size_t at = report.find(", total ");
    return at == std::string::npos ? -1 : std::atof(report.c_str() + at + 8);
}

// Stations at play that moves money only between accounts (so that a station killed in the
// middle of a change leaves the ledger as it was), station s on directories[s % size]: every
// gap (a random time between the plan's bounds) one of them is killed and started again with a
// new seed, kills times; then each runs its operations to the end. The stations' exit statuses
// (-1 for one that did not end within a minute of the last kill).
struct KillPlan {
    int stations;
    int kills;
    long operations;
    int minGapUs;
    int maxGapUs;
};

inline std::vector<int> playWithKills(const std::vector<std::string>& directories,
                                      const KillPlan& plan, const std::string& logDirectory,
                                      unsigned seed) {
    const std::vector<std::string> play{
        "--only", "wager,create-bet,settle,view,log-in,edit-bet,change-password,create-category"};
    auto start = [&](int s, unsigned stationSeed) {
        return startStation(directories[s % directories.size()],
                            {s, stationSeed, plan.operations, play},
                            logDirectory + "/play-" + std::to_string(s) + "-" +
                                std::to_string(stationSeed));
    };
    std::mt19937 random(seed);
    std::vector<pid_t> stations;
    for (int s = 0; s < plan.stations; ++s) stations.push_back(start(s, 100u + s));
    for (int k = 0; k < plan.kills; ++k) {
        const int gap = plan.minGapUs + static_cast<int>(random() % (plan.maxGapUs - plan.minGapUs));
        std::this_thread::sleep_for(std::chrono::microseconds(gap));
        const int s = static_cast<int>(random() % plan.stations);
        ::kill(stations[s], SIGKILL);
        waitForExit(stations[s]);
        stations[s] = start(s, 200u + k);
    }
    std::vector<int> statuses;
    for (pid_t pid : stations) statuses.push_back(waitOrKill(pid, 60000 + 60 * plan.operations));
    return statuses;
}
