/*
 * Parses in two passes: options may stand anywhere and are taken out first, then the remaining
 * words are read in order as report, player name and directory. A word that fits neither pass
 * makes the whole line invalid, and fields not given keep the defaults of Arguments.
 */
#include "report/arguments.h"

#include "platform/wait_option.h"

namespace report {

namespace {

std::optional<Arguments::Report> reportNamed(const std::string& word) {
    if (word == "standings") return Arguments::Report::standings;
    if (word == "open") return Arguments::Report::open;
    if (word == "settled") return Arguments::Report::settled;
    if (word == "statement") return Arguments::Report::statement;
    return std::nullopt;
}

}  // namespace

std::optional<Arguments> parseArguments(const std::vector<std::string>& words) {
    Arguments arguments;
    std::vector<std::string> rest;
    bool formatGiven = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--csv" || word == "--json" || word == "--html") {
            if (formatGiven) return std::nullopt;
            formatGiven = true;
            if (word == "--html") {
                if (i + 1 == words.size()) return std::nullopt;
                arguments.format = Arguments::Format::html;
                // Takes the next word whatever it is, even one that starts with a dash.
                arguments.htmlFile = words[++i];
            } else {
                arguments.format =
                    word == "--csv" ? Arguments::Format::csv : Arguments::Format::json;
            }
        } else if (word == "--wait") {
            const std::optional<int> seconds =
                i + 1 < words.size() ? platform::parseWaitSeconds(words[++i]) : std::nullopt;
            if (!seconds) return std::nullopt;
            // A repeated --wait is accepted, and the last one counts.
            arguments.waitSeconds = *seconds;
        } else if (word.size() > 1 && word[0] == '-') {
            return std::nullopt;
        } else {
            // A lone dash or an empty word also lands here as a plain word.
            rest.push_back(word);
        }
    }
    // Counts the plain words used up: for "statement Ann data" it becomes 1 at the report, 2 at
    // the name and 3 at the directory.
    size_t next = 0;
    const std::optional<Arguments::Report> report =
        rest.empty() ? std::nullopt : reportNamed(rest[0]);
    if (report) {
        // Refuses even an explicit standings, although that is the default report.
        if (arguments.format == Arguments::Format::html) return std::nullopt;
        arguments.report = *report;
        ++next;
        if (*report == Arguments::Report::statement) {
            if (next == rest.size()) return std::nullopt;
            arguments.player = rest[next++];
        }
    } else if (rest.size() > 1) {
        return std::nullopt;  // two words, the first no report
    }
    if (next < rest.size()) arguments.directory = rest[next++];
    if (next < rest.size()) return std::nullopt;
    return arguments;
}

}  // namespace report
