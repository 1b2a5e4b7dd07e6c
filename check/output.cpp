/*
 * Turns a finished report into text lines or one JSON line, and into the exit status of the
 * process. Both printers only read the report, so either can run without affecting the status
 * worked out afterwards. The JSON functions build the whole value first and hand it to print,
 * which writes it in one call.
 */
#include "check/output.h"

#include "integrity/json_text.h"
#include "platform/console_text.h"

namespace check {

namespace {

using Json = nlohmann::ordered_json;

std::string shownDirectory(const std::string& directory) {
    // An empty directory stands for the current one, so the JSON names it as "./" instead of
    // giving an empty string.
    return directory.empty() ? "./" : directory;
}

void print(const Json& json, std::FILE* out) {
    std::fputs(jsonLine(json).c_str(), out);
}

}  // namespace

int exitStatus(const Report& report) {
    // Gives only 0 or 1. The statuses 2 and 4 belong to runs that yield no report, so the caller
    // picks them itself.
    return report.sound() ? 0 : 1;
}

void printText(const Report& report, bool utf8Terminal, std::FILE* out) {
    const UnfinishedChange& unfinished = report.unfinished;
    if (unfinished.ranges > 0) {
        std::string files;
        for (const std::string& file : unfinished.files) {
            // The separator goes before each name but the first, so two files a and b give "a, b".
            files += (files.empty() ? "" : ", ") + file;
        }
        std::fprintf(out,
                     "journal: a change left unfinished, %zu range%s of %s: checked as undone; "
                     "the next station to start undoes it\n",
                     unfinished.ranges, unfinished.ranges == 1 ? "" : "s", files.c_str());
    }
    for (const std::string& stray : report.strays) {
        std::fprintf(out,
                     "%s: a copy an interrupted compaction of the notices left; the next "
                     "compaction removes it\n",
                     stray.c_str());
    }
    for (const Finding& finding : report.findings) {
        std::fprintf(out, "%s: %s: %s\n", finding.file.c_str(), finding.kind.c_str(),
                     platform::terminalText(finding.text, utf8Terminal).c_str());
    }
    // The total is rounded from the unrounded sum, so it can differ by a cent from the two figures
    // printed: 1.004 and 1.004 show as 1.00 and 1.00 with a total of 2.01.
    std::fprintf(out, "money: free funds %.2f, staked %.2f, total %.2f\n", report.freeFunds,
                 report.staked, report.freeFunds + report.staked);
    const BetCounts& bets = report.bets;
    // The number of bets is the sum of the four states. The line is left open here, and the
    // verdict below supplies its end and the newline.
    std::fprintf(out,
                 "summary: players %d, categories %d, bets %d (pending %d, open %d, closed %d, "
                 "settled %d), slots %ld, continuation records %d, notices %ld (done %ld): ",
                 report.players, report.categories,
                 bets.pending + bets.open + bets.closed + bets.settled, bets.pending, bets.open,
                 bets.closed, bets.settled, report.slots, report.continuationRecords,
                 report.notices, report.doneNotices);
    if (report.sound()) {
        std::fputs("sound\n", out);
    } else {
        std::fprintf(out, "%zu broken\n", report.findings.size());
    }
}

void printJson(const Report& report, const std::string& directory, std::FILE* out) {
    // An explicit array, so that a report without findings prints [] and not null.
    Json findings = Json::array();
    for (const Finding& finding : report.findings) {
        findings.push_back(
            {{"file", finding.file}, {"kind", finding.kind}, {"text", finding.text}});
    }
    const BetCounts& bets = report.bets;
    // Nested braces become an object when each element is a pair that starts with a string; keep
    // that shape when adding fields. The keys come out in the order written here.
    print({{"directory", shownDirectory(directory)},
           {"status", exitStatus(report)},
           {"findings", findings},
           {"players", report.players},
           {"categories", report.categories},
           {"bets",
            {{"pending", bets.pending},
             {"open", bets.open},
             {"closed", bets.closed},
             {"settled", bets.settled}}},
           {"slots", report.slots},
           {"continuationRecords", report.continuationRecords},
           {"notices", report.notices},
           {"doneNotices", report.doneNotices},
           {"money",
            {{"freeFunds", toCents(report.freeFunds)},
             {"staked", toCents(report.staked)},
             {"total", toCents(report.freeFunds + report.staked)}}},
           {"journal",
            {{"unfinished", report.unfinished.ranges > 0},
             {"files", report.unfinished.files},
             {"ranges", report.unfinished.ranges}}},
           {"strays", report.strays}},
          out);
}

void printJsonError(const std::string& message, const std::string& directory, int status,
                    std::FILE* out) {
    print({{"directory", shownDirectory(directory)}, {"status", status}, {"error", message}}, out);
}

}  // namespace check
