/*
 * Carries a run from the check of the data files to the finished output. The snapshot filled
 * during the check is the one decoded, so the reports rest on the same bytes that were judged.
 * After that the page goes its own way to a file, while the other formats become one string for
 * out. Each failure is told on err and ends the run with its status before any part of the report
 * is written.
 */
#include "report/report_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "accounts/matching.h"
#include "common/date_stamp.h"
#include "integrity/checker.h"
#include "platform/console_text.h"
#include "platform/privilege.h"
#include "platform/whole_transfer.h"
#include "report/csv_output.h"
#include "report/game_files.h"
#include "report/html_page.h"
#include "report/json_output.h"
#include "report/text_output.h"

namespace report {

namespace {

using Format = Arguments::Format;
using Report = Arguments::Report;

// Writes the page beside path and renames it over path, so that a web server never serves half
// a page; the page is readable by all that the umask allows.
bool writePage(const std::string& path, const std::string& page, std::string& failure) {
    // The temporary file lies in the same directory as path because a rename replaces a file in
    // one step only within one file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        failure = std::strerror(errno);
        return false;
    }
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp makes a file for its owner alone, so the mode is widened here: a umask of 022 gives
    // 0644. The fsync comes before the rename so that the new name does not stand for data not yet
    // on the disk.
    bool written =
        ::fchmod(fd, 0666 & ~mask) == 0 &&
        platform::writeAll(fd, 0, reinterpret_cast<const uint8_t*>(page.data()), page.size()) &&
        ::fsync(fd) == 0;
    // errno is read before close and unlink can change it.
    if (!written) failure = std::strerror(errno);
    // close stands first in the condition so that the descriptor is closed after a failed write
    // too.
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = std::strerror(errno);
        written = false;
    }
    // After any failure the old page is still in place, and only the temporary file is removed.
    if (!written) ::unlink(temporary.c_str());
    return written;
}

bool passwordGiven(const PasswordAsker& askPassword, const PlayerRecord& player) {
    // The name is a field of fixed size that may fill it without a terminator, so its length is
    // bounded by the field.
    const std::string name(player.name, strnlen(player.name, sizeof player.name));
    const std::optional<std::string> typed =
        askPassword("Password of " + platform::printableText(name) + ": ");
    // No answer counts as a wrong password.
    return typed && passwordMatches(typed->c_str(), player);
}

// Makes the rows once and lets the format choose how they are written. player is used for the
// statement alone, and the CSV forms carry no origin. The html format is dealt with by runReport
// before this is called.
std::string textReport(const Arguments& arguments, const GameFiles& files, const Origin& origin,
                       int player) {
    const bool csv = arguments.format == Format::csv;
    const bool json = arguments.format == Format::json;
    switch (arguments.report) {
        case Report::standings: {
            const std::vector<StandingRow> rows = standings(files);
            return csv    ? standingsCsv(rows)
                   : json ? standingsJson(rows, origin)
                          : standingsText(rows, origin);
        }
        case Report::open:
        case Report::settled: {
            const bool open = arguments.report == Report::open;
            const std::vector<BetRow> rows =
                open ? openBets(files, bets::nowStamp()) : settledBets(files);
            return csv    ? betsCsv(rows)
                   : json ? betsJson(open ? "open" : "settled", rows, origin)
                          : betsText(open ? "Open bets" : "Settled bets", rows, origin);
        }
        case Report::statement: {
            const Statement s = statement(files, player);
            return csv    ? statementCsv(s)
                   : json ? statementJson(s, origin)
                          : statementText(s, origin);
        }
    }
    return "";
}

}  // namespace

int runReport(const Arguments& arguments, const std::string& directory, std::FILE* out,
              std::FILE* err, const PasswordAsker& askPassword) {
    check::ReadError error;
    check::Snapshot snapshot;
    const std::optional<check::Report> checked =
        check::checkDirectory(directory, error, &snapshot, arguments.waitSeconds);
    if (!checked) {
        std::fprintf(err, "wg_report: %s\n", error.message.c_str());
        return error.timedOut ? kTimedOut : kFailed;
    }
    const bool utf8 = platform::localeIsUtf8();
    if (!checked->sound()) {
        // What a permitted edit leaves is said and reported on; damage stops the reports.
        const bool damaged = !std::all_of(checked->findings.begin(), checked->findings.end(),
                                          check::leftByPermittedAction);
        std::fprintf(err, damaged ? "wg_report: the data files are damaged (wg_check tells more):\n"
                                  : "wg_report: the reports show the files as they are, but "
                                    "wg_check finds:\n");
        for (const check::Finding& finding : checked->findings) {
            std::fprintf(err, "%s: %s: %s\n", finding.file.c_str(), finding.kind.c_str(),
                         platform::terminalText(finding.text, utf8).c_str());
        }
        if (damaged) return kFailed;
    }
    const GameFiles files = decodeGameFiles(snapshot);
    const Origin origin = originOf(directory, platform::clock().now());

    if (arguments.format == Format::html) {
        // The page is complete in memory before the group is dropped, so nothing after that point
        // needs to read the data files.
        const std::string page = htmlPage(standings(files), openBets(files, bets::nowStamp()),
                                          settledBets(files), origin);
        // The path is the player's to choose: written with his rights, never the data files'.
        platform::dropProgramGroup();
        std::string failure;
        if (!writePage(arguments.htmlFile, page, failure)) {
            std::fprintf(err, "wg_report: cannot write %s: %s\n", arguments.htmlFile.c_str(),
                         failure.c_str());
            return kFailed;
        }
        return 0;
    }

    // Stays -1 for the reports that concern no single player.
    int player = -1;
    if (arguments.report == Report::statement) {
        const std::optional<int> named = playerNamed(files, arguments.player);
        if (!named) {
            std::fprintf(err, "wg_report: no player is named %s\n",
                         platform::printableText(arguments.player).c_str());
            return kFailed;
        }
        player = *named;
        // The name is looked up before the password is asked for, since the prompt and the
        // comparison need the player's record. Without an asker the statement is shown directly.
        if (askPassword && !passwordGiven(askPassword, files.players[player])) {
            std::fprintf(err, "wg_report: the statement of %s is shown only with his password\n",
                         platform::printableText(arguments.player).c_str());
            return kFailed;
        }
    }
    std::string text = textReport(arguments, files, origin, player);
    // Only text follows the locale; CSV and JSON must reach out as the UTF-8 they were made in.
    if (arguments.format == Format::text) text = platform::terminalText(text, utf8);
    // fwrite may only fill the buffer, so a full disk can show itself first at the flush; without
    // that test the run would report success.
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
        std::fprintf(err, "wg_report: cannot write the report: %s\n", std::strerror(errno));
        return kFailed;
    }
    return 0;
}

}  // namespace report
