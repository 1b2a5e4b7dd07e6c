/*
 * Runs the separate checks over one snapshot and gathers their findings in one report. For a
 * directory, it reads a snapshot and checks it, then repeats both while faults remain and the
 * files keep changing.
 */
#include "integrity/checker.h"

#include <chrono>
#include <thread>

#include "integrity/bet_checks.h"
#include "integrity/category_checks.h"
#include "integrity/notice_checks.h"
#include "integrity/player_checks.h"
#include "platform/journal_format.h"

namespace check {

namespace {

// At most five further reads, so the pauses add up to half a second.
constexpr int kRereads = 5;
constexpr auto kRereadPause = std::chrono::milliseconds(100);

}  // namespace

Report checkSnapshot(const Snapshot& snapshot) {
    Report report;
    checkSetup(snapshot.setup, report);
    // The order matters: the bet check needs the players and fills the stakes, which the money
    // check then uses, and the category check needs the count that the bet check returns.
    const Players players = checkNames(snapshot.names, report);
    Stakes stakes;
    const int categoryCount = checkBets(snapshot.bets, players, stakes, report);
    checkCategories(snapshot.categories, categoryCount, report);
    checkMoney(players, stakes, report);
    checkNotices(snapshot.notices, report);
    report.unfinished = snapshot.unfinished;
    report.strays = snapshot.strays;
    if (!snapshot.unfinished.damage.empty()) {
        report.findings.push_back({platform::kJournalFileName, "journal-damaged",
                                   "The change journal is damaged: " + snapshot.unfinished.damage});
    }
    return report;
}

std::optional<Report> checkDirectory(const std::string& directory, ReadError& error,
                                     Snapshot* checked, int waitSeconds) {
    Snapshot snapshot;
    if (auto failed = readSnapshot(directory, snapshot, waitSeconds)) {
        error = *failed;
        return std::nullopt;
    }
    Report report = checkSnapshot(snapshot);
    for (int reread = 0; reread < kRereads && !report.sound(); ++reread) {
        std::this_thread::sleep_for(kRereadPause);
        Snapshot again;
        if (auto failed = readSnapshot(directory, again, waitSeconds)) {
            error = *failed;
            return std::nullopt;
        }
        if (again == snapshot) break;  // nothing is at work: what is broken stays broken
        // Replaced together with the report, so the bytes handed to the caller are those the
        // report describes.
        snapshot = std::move(again);
        report = checkSnapshot(snapshot);
    }
    if (checked) *checked = std::move(snapshot);
    return report;
}

}  // namespace check
