// wg_station: a station without a screen, for the stress and fault tests and the benchmarks.
//
//   wg_station [--station N] [--seed S] [--ops N] [--log FILE] [--only OP,...]
//              [--clock YYYY/MM/DD-HH] [faults...]
//
// Works on the data directory that WAGORA names, running N operations chosen at random from
// the seed (wagora's own code, no screen) and logging each (standard output without --log).
// --only chooses among the operations named (see Station::restrictTo); --clock stops the clock
// at that hour, so that a station alone on a copy of a directory does the same again.
// Faults: --short-read FILE:N, --short-write FILE:N, --full-disk FILE:N[:BYTES] strike the N-th
// read, write or append of a data file (with @LOCK after N, the N-th made while holding that
// lock); --stop-holding LOCK[:SKIP] stops the station for good at a write made while it holds
// the lock, after SKIP such writes. The locks: record-0, shown-bet, notice-mutex,
// names-header.
//
// Exit status: 0 when every operation ran, 3 when the program aborted (a failed transfer of the
// bet file), 2 for a usage error or a data directory that cannot be used.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/stress/station/station.h"
#include "tests/stress/station/station_faults.h"
#include "tests/stress/station/station_log.h"

namespace {

constexpr int kUsageError = 2;

int usage() {
    std::fputs(
        "Usage: wg_station [--station N] [--seed S] [--ops N] [--log FILE] [--only OP,...]\n"
        "                  [--clock YYYY/MM/DD-HH]\n"
        "                  [--short-read FILE:N[@LOCK]] [--short-write FILE:N[@LOCK]]\n"
        "                  [--full-disk FILE:N[:BYTES][@LOCK]] [--stop-holding LOCK[:SKIP]]\n",
        stderr);
    return kUsageError;
}

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1) {
        names.push_back(text.substr(start, comma - start));
    }
    names.push_back(text.substr(start));
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_NUMERIC, "C");
    int station = 0;
    unsigned long long seed = 1;
    long operations = 100;
    std::string logPath;
    std::vector<Fault> faults;
    std::vector<std::string> only;
    std::optional<platform::FixedClock> fixedClock;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        Fault fault;
        if (option == "--station") {
            station = std::atoi(value.c_str());
        } else if (option == "--seed") {
            seed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (option == "--ops") {
            operations = std::atol(value.c_str());
        } else if (option == "--log") {
            logPath = value;
        } else if (option == "--only") {
            only = splitList(value);
        } else if (option == "--clock") {
            platform::LocalTime time{};
            if (std::sscanf(value.c_str(), "%d/%d/%d-%d", &time.year, &time.month, &time.day,
                            &time.hour) != 4) {
                return usage();
            }
            fixedClock.emplace(time);
            platform::setClock(&*fixedClock);
        } else if (option == "--short-read" && parseFault(Fault::shortRead, value, fault)) {
            faults.push_back(fault);
        } else if (option == "--short-write" && parseFault(Fault::shortWrite, value, fault)) {
            faults.push_back(fault);
        } else if (option == "--full-disk" && parseFault(Fault::fullDisk, value, fault)) {
            faults.push_back(fault);
        } else if (option == "--stop-holding" && parseFault(Fault::stopHolding, value, fault)) {
            faults.push_back(fault);
        } else {
            return usage();
        }
    }

    StationLog log(logPath);
    Station player(station, seed, log);
    if (!player.restrictTo(only)) return usage();
    installFaults(faults, log);
    if (!player.start()) return kUsageError;
    for (long n = 1; n <= operations; ++n) {
        log.setOperation(n);
        player.act();
    }
    log.setOperation(operations);
    log.line("done");
    return 0;
}
