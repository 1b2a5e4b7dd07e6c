// wg_check [--json] [--wait SECONDS] [directory]: checks the data files of a Wagora group without changing them.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "check/output.h"
#include "integrity/checker.h"
#include "platform/console_text.h"
#include "platform/data_directory.h"
#include "platform/system.h"
#include "platform/wait_option.h"

namespace {

constexpr const char* kUsage = "Usage:  wg_check [--json] [--wait SECONDS] [directory]\n";

}  // namespace

int main(int argc, char** argv) {
    // The character set only: numbers keep their decimal point whatever the locale.
    std::setlocale(LC_CTYPE, "");
    bool json = false;
    int waitSeconds = check::kDefaultWaitSeconds;
    std::optional<std::string> directoryArgument;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--wait") == 0) {
            // The value is taken with ++i, so the loop does not read it again as a directory. When
            // --wait is the last argument, nothing is read beyond the list and seconds stays
            // empty, which ends the run just as a value the parser refuses does.
            const std::optional<int> seconds =
                i + 1 < argc ? platform::parseWaitSeconds(argv[++i]) : std::nullopt;
            if (!seconds) {
                std::fputs(kUsage, stderr);
                return check::kUnreadable;
            }
            waitSeconds = *seconds;
        } else if (argv[i][0] == '-' || directoryArgument) {
            // An unknown option and a second directory both end here: "wg_check a b" stops at b. A
            // usage error prints no JSON, even after --json.
            std::fputs(kUsage, stderr);
            return check::kUnreadable;
        } else {
            directoryArgument = argv[i];
        }
    }
    // A directory on the command line wins over the WAGORA environment variable.
    const std::string directory =
        dataDirectoryToUse(directoryArgument ? directoryArgument : platform::getEnv("WAGORA"));
    check::ReadError error;
    const std::optional<check::Report> report =
        check::checkDirectory(directory, error, nullptr, waitSeconds);
    if (!report) {
        // The message goes to stderr in both modes. With --json the same failure also goes to
        // stdout, as an object whose status equals the exit status, so a script can rely on
        // either.
        std::fprintf(stderr, "wg_check: %s\n", error.message.c_str());
        const int status = error.timedOut ? check::kTimedOut : check::kUnreadable;
        if (json) check::printJsonError(error.message, directory, status, stdout);
        return status;
    }
    if (json) {
        check::printJson(*report, directory, stdout);
    } else {
        check::printText(*report, platform::localeIsUtf8(), stdout);
    }
    return check::exitStatus(*report);
}
