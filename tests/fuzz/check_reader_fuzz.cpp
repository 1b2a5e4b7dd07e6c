// Fuzz target: the reading of the five data files that wg_check and wg_report share, whatever
// they hold: wg_check's reports printed, the files decoded for wg_report, and, where the checks
// find them sound, every report of wg_report made in every format.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "check/output.h"
#include "integrity/checker.h"
#include "report/csv_output.h"
#include "report/game_files.h"
#include "report/html_page.h"
#include "report/json_output.h"
#include "report/text_output.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// The results are dropped: making them is the test. Expects files that passed the checks.
void makeEveryReport(const report::GameFiles& files) {
    // Origin and cut-off time are constants rather than the clock, so that a failing input fails
    // again when replayed.
    const report::Origin origin{"/fuzz/", "2026/06/03 09:05"};
    const auto standings = report::standings(files);
    const auto open = report::openBets(files, bets::stampFromText("2026/06/03-09"));
    const auto settled = report::settledBets(files);
    report::standingsText(standings, origin);
    report::standingsCsv(standings);
    report::standingsJson(standings, origin);
    for (const auto* rows : {&open, &settled}) {
        report::betsText("Bets", *rows, origin);
        report::betsCsv(*rows);
        report::betsJson("bets", *rows, origin);
    }
    report::htmlPage(standings, open, settled, origin);
    // One statement for each player index; with no players the loop does nothing.
    for (int player = 0; player < static_cast<int>(files.players.size()); ++player) {
        const report::Statement statement = report::statement(files, player);
        report::statementText(statement, origin);
        report::statementCsv(statement);
        report::statementJson(statement, origin);
    }
}

}  // namespace

// Takes one input through the path of both tools: split into five files, check, print, decode,
// report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFiles files(data, size);
    check::Snapshot snapshot;
    // The order of this list decides which piece of the input becomes which file, so changing it
    // gives saved inputs another meaning.
    for (platform::FileBytes* file : {&snapshot.setup, &snapshot.names, &snapshot.categories,
                                      &snapshot.bets, &snapshot.notices}) {
        const std::string bytes = files.next();
        file->assign(bytes.begin(), bytes.end());
    }
    const check::Report report = check::checkSnapshot(snapshot);
    // Opened once and kept for the life of the process, as opening it for each input would use up
    // the file descriptors.
    static std::FILE* null = std::fopen("/dev/null", "w");
    check::printText(report, false, null);
    check::printText(report, true, null);
    check::printJson(report, "/fuzz/", null);
    // Decoding runs on unsound files too, so it must cope with whatever bytes they hold; only the
    // reports wait for a sound result.
    const report::GameFiles decoded = report::decodeGameFiles(snapshot);
    if (report.sound()) makeEveryReport(decoded);
    return 0;
}
