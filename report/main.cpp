// wg_report [--csv | --json] [REPORT] [directory], wg_report --html FILE [directory]: standings,
// open bets, results and statements of a Wagora group, read without changing the data files.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/data_directory.h"
#include "platform/privilege.h"
#include "platform/system.h"
#include "report/arguments.h"
#include "report/password_prompt.h"
#include "report/report_run.h"

int main(int argc, char** argv) {
    // The character set only: numbers keep their decimal point whatever the locale.
    std::setlocale(LC_CTYPE, "");
    const std::optional<report::Arguments> arguments =
        report::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!arguments) {
        std::fputs(report::kUsage, stderr);
        return report::kFailed;
    }
    const std::string directory = dataDirectoryToUse(
        arguments->directory ? arguments->directory : platform::getEnv("WAGORA"));
    // Under the protected install only the programs read the files: a player's statement is
    // his own, unless root asks.
    const bool guarded = platform::holdsProgramGroup() && ::getuid() != 0;
    return report::runReport(*arguments, directory, stdout, stderr,
                             guarded ? report::PasswordAsker(report::readPassword) : nullptr);
}
