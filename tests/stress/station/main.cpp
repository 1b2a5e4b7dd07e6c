// wg_station: a station without a screen, for the stress and fault tests and the benchmarks.
//
//   wg_station [--station N] [--seed S] [--ops N] [--log FILE] [faults...]
//
// Works on the data directory that WAGORA names, running N operations chosen at random from
// the seed (wagora's own code, no screen) and logging each (standard output without --log).
// Faults: --short-read FILE:N, --short-write FILE:N, --full-disk FILE:N[:BYTES] strike the N-th
// read, write or append of a data file; --stop-holding LOCK[:SKIP] stops the station for good at
// a write made while it holds the lock (record-0, shown-bet, player, notice-mutex,
// names-header), after SKIP such writes.
//
// Exit status: 0 when every operation ran, 3 when the program aborted (a failed transfer of the
// bet file), 2 for a usage error or a data directory that cannot be used.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/stress/station/station.h"
#include "tests/stress/station/station_faults.h"
#include "tests/stress/station/station_log.h"

namespace {

constexpr int kUsageError = 2;

int usage() {
    std::fputs(
        "Usage: wg_station [--station N] [--seed S] [--ops N] [--log FILE]\n"
        "                  [--short-read FILE:N] [--short-write FILE:N]\n"
        "                  [--full-disk FILE:N[:BYTES]] [--stop-holding LOCK[:SKIP]]\n",
        stderr);
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_NUMERIC, "C");
    int station = 0;
    unsigned long long seed = 1;
    long operations = 100;
    std::string logPath;
    std::vector<Fault> faults;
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
