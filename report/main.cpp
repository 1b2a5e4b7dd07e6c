// wg_report [--csv | --json] [REPORT] [directory], wg_report --html FILE [directory]: standings,
// open bets, results and statements of a Wagora group, read without changing the data files.
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/data_directory.h"
#include "platform/system.h"
#include "report/arguments.h"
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
    const std::string directory =
        dataDirectoryFrom(arguments->directory ? arguments->directory : platform::getEnv("WAGORA"));
    return report::runReport(*arguments, directory, stdout, stderr);
}
