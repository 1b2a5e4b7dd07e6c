#include "check/output.h"

namespace check {

namespace {

std::string jsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string shownDirectory(const std::string& directory) {
    return directory.empty() ? "./" : directory;
}

}  // namespace

int exitStatus(const Report& report) {
    return report.sound() ? 0 : 1;
}

void printText(const Report& report, std::FILE* out) {
    for (const Finding& finding : report.findings) {
        std::fprintf(out, "%s: %s: %s\n", finding.file.c_str(), finding.kind.c_str(),
                     finding.text.c_str());
    }
    std::fprintf(out, "money: free funds %.2f, staked %.2f, total %.2f\n", report.freeFunds,
                 report.staked, report.freeFunds + report.staked);
    const BetCounts& bets = report.bets;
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
    std::fprintf(out, "{\"directory\":%s,\"status\":%d,\"findings\":[",
                 jsonString(shownDirectory(directory)).c_str(), exitStatus(report));
    const char* separator = "";
    for (const Finding& finding : report.findings) {
        std::fprintf(out, "%s{\"file\":%s,\"kind\":%s,\"text\":%s}", separator,
                     jsonString(finding.file).c_str(), jsonString(finding.kind).c_str(),
                     jsonString(finding.text).c_str());
        separator = ",";
    }
    const BetCounts& bets = report.bets;
    std::fprintf(out,
                 "],\"players\":%d,\"categories\":%d,"
                 "\"bets\":{\"pending\":%d,\"open\":%d,\"closed\":%d,\"settled\":%d},"
                 "\"slots\":%ld,\"continuationRecords\":%d,\"notices\":%ld,\"doneNotices\":%ld,"
                 "\"money\":{\"freeFunds\":%.2f,\"staked\":%.2f,\"total\":%.2f}}\n",
                 report.players, report.categories, bets.pending, bets.open, bets.closed,
                 bets.settled, report.slots, report.continuationRecords, report.notices,
                 report.doneNotices, report.freeFunds, report.staked,
                 report.freeFunds + report.staked);
}

void printJsonError(const std::string& message, const std::string& directory, std::FILE* out) {
    std::fprintf(out, "{\"directory\":%s,\"status\":%d,\"error\":%s}\n",
                 jsonString(shownDirectory(directory)).c_str(), kUnreadable,
                 jsonString(message).c_str());
}

}  // namespace check
