// wg_check [--json] [directory]: checks the data files of a Wagora group without changing them.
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

namespace {

constexpr const char* kUsage = "Usage:  wg_check [--json] [directory]\n";

}  // namespace

int main(int argc, char** argv) {
    // The character set only: numbers keep their decimal point whatever the locale.
    std::setlocale(LC_CTYPE, "");
    bool json = false;
    std::optional<std::string> directoryArgument;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (argv[i][0] == '-' || directoryArgument) {
            std::fputs(kUsage, stderr);
            return check::kUnreadable;
        } else {
            directoryArgument = argv[i];
        }
    }
    const std::string directory =
        dataDirectoryToUse(directoryArgument ? directoryArgument : platform::getEnv("WAGORA"));
    check::ReadError error;
    const std::optional<check::Report> report = check::checkDirectory(directory, error);
    if (!report) {
        std::fprintf(stderr, "wg_check: %s\n", error.message.c_str());
        if (json) check::printJsonError(error.message, directory, stdout);
        return check::kUnreadable;
    }
    if (json) {
        check::printJson(*report, directory, stdout);
    } else {
        check::printText(*report, platform::localeIsUtf8(), stdout);
    }
    return check::exitStatus(*report);
}
