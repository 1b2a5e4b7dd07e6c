// wg_alarm [-w] [-s] <id#>: shows a player's notices; id 0 also compacts the notice file.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alarm/alarm_run.h"
#include "platform/data_directory.h"
#include "platform/shared_file.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<alarm_tool::Options> options = alarm_tool::parseArguments(args);
    if (!options) {
        std::fputs(alarm_tool::usageLine, stdout);
        return 255;
    }
    // A station that keeps the notice file locked for long is named, not waited for silently.
    platform::setWaitingHook([](bool waiting) {
        if (waiting) std::fputs("Waiting for another station...\n", stderr);
    });
    std::unique_ptr<platform::Tone> tone = platform::makeTone(options->silent);
    alarm_tool::Console console{stdout, stderr, stdin, *tone};
    return alarm_tool::runAlarm(*options, dataDirectoryToUse(platform::getEnv("WAGORA")), console);
}
