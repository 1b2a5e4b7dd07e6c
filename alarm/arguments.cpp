/*
 * Reads the command line in two steps. The loop takes out each --wait with its number wherever it
 * stands; what is left is then read by position, an option argument first if there is one, then
 * the id through convertId. Arguments after the id are ignored.
 */
#include "alarm/arguments.h"

#include <cctype>
#include <vector>

#include "platform/wait_option.h"

namespace alarm_tool {

std::optional<Options> parseArguments(std::span<const std::string> all) {
    Options options;
    std::vector<std::string> args;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != "--wait") {
            args.push_back(all[i]);
            continue;
        }
        // ++i takes the number along with its --wait, so it never reaches args. A repeated --wait
        // needs a valid number too, and the last one counts.
        const std::optional<int> seconds =
            i + 1 < all.size() ? platform::parseWaitSeconds(all[++i]) : std::nullopt;
        if (!seconds) return std::nullopt;
        options.waitSeconds = *seconds;
    }
    size_t idIndex = 0;
    // A leading '-' here always means options: -5 alone leaves no id and gives nullopt, while -w
    // -5 gives id -5.
    if (!args.empty() && args[0].starts_with('-')) {
        for (char c : args[0]) {
            if (c == 'w' || c == 'W') options.wait = true;
            if (c == 's' || c == 'S') options.silent = true;
        }
        idIndex = 1;
    }
    if (idIndex >= args.size()) return std::nullopt;
    options.id = convertId(args[idIndex]);
    return options;
}

int16_t convertId(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint16_t value = 0;  // only the low 16 bits count, so wrapping on the way is harmless
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = static_cast<uint16_t>(value * 10 + (text[i] - '0'));
    }
    if (negative) value = static_cast<uint16_t>(-value);
    // 65535 comes out as -1 and 70000 as 4464.
    return static_cast<int16_t>(value);
}

}  // namespace alarm_tool
