// The command line of wg_report.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace report {

constexpr const char* kUsage =
    "Usage:  wg_report [--wait SECONDS] [--csv | --json] [standings | open | settled | "
    "statement NAME] [directory]\n"
    "        wg_report [--wait SECONDS] --html FILE [directory]\n";

struct Arguments {
    enum class Format { text, csv, json, html } format = Format::text;
    enum class Report { standings, open, settled, statement } report = Report::standings;
    std::string player;                    // statement: the player's name
    std::string htmlFile;                  // --html: the page to write
    std::optional<std::string> directory;  // else WAGORA
    int waitSeconds = 30;                  // --wait: how long to wait for the data at most
};

// nullopt when the words are no valid command line: an unknown option or report, two formats,
// --wait without its seconds,
// a statement without its name, --html without its file or with a report, words left over. A
// single word that names no report is the directory.
std::optional<Arguments> parseArguments(const std::vector<std::string>& words);

}  // namespace report
