#include "wagering/wager_list.h"

#include <charconv>
#include <cstring>

#include "accounts/player_lines.h"
#include "common/lists.h"
#include "tui/collection.h"

namespace {

// What printf's "%*.*f" (and "%*d") give, appended: to_chars writes the same digits in a fraction
// of the time, which counts when a bet of thousands of slots is shown.
void appendNumber(std::string& line, double value, int precision, size_t width) {
    char digits[64];
    const char* end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision)
            .ptr;
    const size_t length = static_cast<size_t>(end - digits);
    if (length < width) line.append(width - length, ' ');
    line.append(digits, length);
}

}  // namespace

// "%3d %-24.24s" and then "  %.0f" (pool), "$         %8.2f" (against) or "$%8.2f" (for).
std::string formatWagerLine(const WagerSlot& slot, bool pool, int index, const char* playerLine) {
    const char* name = playerLine != nullptr ? playerLine : "(account closed)";
    const float amount = slot.amount;
    std::string line;
    line.reserve(48);
    appendNumber(line, index + 1, 0, 3);
    line += ' ';
    const size_t nameLength = strnlen(name, 24);
    line.append(name, nameLength).append(24 - nameLength, ' ');
    if (pool) {
        line += "  ";
        appendNumber(line, amount, 0, 0);
    } else if (amount < 0) {
        line += "$         ";
        appendNumber(line, -double{amount}, 2, 8);
    } else {
        line += '$';
        appendNumber(line, amount, 2, 8);
    }
    return line;
}

void listWagerSlot(const WagerSlot& slot, float ratio, bool pool, int index) {
    if (!(ratio > 0)) return;
    const char* playerLine =
        slot.player >= 0 && slot.player < kMaxPlayers ? playerLines[slot.player] : nullptr;
    // Appended rather than sorted in: from slot 1000 on, the numbers no longer sort as text.
    wagerList->atInsert(wagerList->count(),
                        newStr(formatWagerLine(slot, pool, index, playerLine).c_str()));
}
