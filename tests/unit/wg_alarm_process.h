// Runs the real wg_alarm of the build in a data directory of the test's choice.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/child_process.h"

inline std::vector<std::string> wgAlarmCommand(const std::vector<std::string>& args) {
    const char* binDir = std::getenv("WAGORA_BIN_DIR");
    std::vector<std::string> command{std::string(binDir ? binDir : ".") + "/wg_alarm"};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// Starts wg_alarm with args, WAGORA set (or unset), standard input from /dev/null and standard
// output and error on the given descriptors. Returns the child's pid.
inline pid_t startWgAlarm(const std::vector<std::string>& args,
                          const std::optional<std::string>& wagora, int outFd, int errFd) {
    return startProcess(wgAlarmCommand(args), {{"WAGORA", wagora}}, outFd, errFd);
}

inline ProcessRun runWgAlarm(const std::vector<std::string>& args,
                             const std::optional<std::string>& wagora) {
    return runProcess(wgAlarmCommand(args), {{"WAGORA", wagora}});
}
