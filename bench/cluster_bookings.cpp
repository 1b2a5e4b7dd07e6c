// Stations on two machines: eight stations booking at once on the 1,000 bets of the Browse
// category (booking_run.h), four through each of two mounts of one GlusterFS volume, against
// the same eight on a copy on the local disk, in one run. make bench-cluster (bench/cluster.sh)
// sets the volume up and names its mounts in WG_BENCH_CLUSTER_A and WG_BENCH_CLUSTER_B.
//   bookings a second  of the 4+4 on the two mounts, against the 8 on the local disk; budget at
//                      least 100 a second
//   lost updates       the bookings the stations counted against the slots the bets gained, and
//                      wg_check through the other mount afterwards; budget 0 and sound
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "bench/bench_table.h"
#include "bench/booking_run.h"
#include "bench/child_time.h"
#include "tests/unit/scratch_dir.h"

namespace {

struct Outcome {
    bench::Run run;
    long lost = 0;
    bool sound = false;
};

// The eight stations on the copy of the bench data in directories[0] (station i in
// directories[i % size], the same files), wg_check through the last of them afterwards.
Outcome book(const std::vector<std::string>& directories) {
    std::filesystem::remove_all(directories[0]);
    std::filesystem::copy(bench::benchDataDirectory(), directories[0],
                          std::filesystem::copy_options::recursive);
    bench::useDataDirectory(directories[0]);
    Outcome outcome;
    const long before = bench::categorySlots(bench::kBrowseCategory);
    outcome.run = bench::runStations(8, bench::kFirstPunter, bench::kBrowseCategory, directories);
    outcome.run.ok = outcome.run.ok && before >= 0 && outcome.run.seconds > 0;
    outcome.lost =
        outcome.run.bookings - (bench::categorySlots(bench::kBrowseCategory) - before);
    outcome.sound = bench::runTimed({WG_CHECK, directories.back()}).status == 0;
    std::filesystem::remove_all(directories[0]);
    return outcome;
}

std::string perSecond(const Outcome& outcome) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f a second", outcome.run.bookings / outcome.run.seconds);
    return text;
}

}  // namespace

int main() {
    const char* a = std::getenv("WG_BENCH_CLUSTER_A");
    const char* b = std::getenv("WG_BENCH_CLUSTER_B");
    if (!a || !b) {
        std::fputs("cluster_bookings: run it through bench/cluster.sh\n", stderr);
        return 1;
    }
    ScratchDir local;
    const Outcome onDisk = book({local.file("data")});
    const Outcome cluster = book({std::string(a) + "/bench", std::string(b) + "/bench"});
    const std::string measure = "bookings by 4+4 stations on two GlusterFS mounts";
    const char* budget = "at least 100 a second";
    bool ok = onDisk.run.ok && cluster.run.ok;
    if (!ok) {
        bench::tableRow(measure, "-", budget, "-", bench::Verdict::failed);
    } else {
        const double rate = cluster.run.bookings / cluster.run.seconds;
        const double localRate = onDisk.run.bookings / onDisk.run.seconds;
        ok = rate >= 100;
        bench::tableRow(measure, perSecond(cluster), budget,
                        "8 on the local disk " + perSecond(onDisk) + ", " +
                            bench::ratio(rate / localRate),
                        bench::within(ok));
    }
    char lost[64];
    std::snprintf(lost, sizeof lost, "%ld of %ld", cluster.lost + onDisk.lost,
                  cluster.run.bookings + onDisk.run.bookings);
    const bool sound = cluster.sound && onDisk.sound;
    bench::tableRow("lost updates among those bookings", lost, "0, wg_check sound",
                    sound ? "wg_check: sound after each run" : "wg_check: NOT SOUND",
                    bench::within(cluster.lost + onDisk.lost == 0 && sound));
    return ok && sound && cluster.lost + onDisk.lost == 0 ? 0 : 1;
}
