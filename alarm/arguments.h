// The command line of wg_alarm: --wait SECONDS anywhere, an optional option argument, then the
// player id.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace alarm_tool {

constexpr const char* usageLine = "Usage:  wg_alarm [-w] [--wait SECONDS] <id#>\n";

struct Options {
    bool wait = false;    // read one character after each notice
    bool silent = false;  // no tones
    int16_t id = 0;
    int waitSeconds = 30;  // --wait: how long to wait for the data at most
};

// args without the program name; nullopt when there is no id argument or --wait has no number of
// seconds (usage).
std::optional<Options> parseArguments(std::span<const std::string> args);

// Decimal with leading blanks and a sign, up to the first other character; no digits give 0.
// The low 16 bits of the number, as a signed id.
int16_t convertId(std::string_view text);

}  // namespace alarm_tool
