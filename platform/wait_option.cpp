#include "platform/wait_option.h"

#include <charconv>

namespace platform {

std::optional<int> parseWaitSeconds(const std::string& text) {
    constexpr int kDay = 86400;  // bounds the milliseconds a wait counts in an int
    int seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    if (text.empty() || error != std::errc{} || stop != end || seconds < 0 || seconds > kDay) {
        return std::nullopt;
    }
    return seconds;
}

}  // namespace platform
