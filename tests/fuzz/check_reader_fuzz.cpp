// Fuzz target: wg_check's reading of the five data files, whatever they hold, with both of its
// reports printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "check/output.h"
#include "integrity/checker.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFiles files(data, size);
    check::Snapshot snapshot;
    for (platform::FileBytes* file : {&snapshot.setup, &snapshot.names, &snapshot.categories,
                                      &snapshot.bets, &snapshot.notices}) {
        const std::string bytes = files.next();
        file->assign(bytes.begin(), bytes.end());
    }
    const check::Report report = check::checkSnapshot(snapshot);
    static std::FILE* null = std::fopen("/dev/null", "w");
    check::printText(report, false, null);
    check::printText(report, true, null);
    check::printJson(report, "/fuzz/", null);
    return 0;
}
