// Running a console program of this build (wg_check, wg_report) on a data directory, and the
// files it must leave as they were.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/child_process.h"

// The program of this build with args, WAGORA set (or unset) and the locale's LC_ALL.
inline ProcessRun runConsoleProgram(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const std::optional<std::string>& wagora,
                                    const char* locale = "C.UTF-8") {
    const char* binDir = std::getenv("WAGORA_BIN_DIR");
    std::vector<std::string> command{std::string(binDir ? binDir : ".") + "/" + program};
    command.insert(command.end(), args.begin(), args.end());
    return runProcess(command, {{"WAGORA", wagora}, {"LC_ALL", locale}});
}

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline const char* const kDataFiles[] = {"wg_setup.dat", "wg_names.dat", "wg_cats.dat",
                                         "wg_bets.dat", "wg_note.dat"};
