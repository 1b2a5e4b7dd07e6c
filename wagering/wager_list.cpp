#include "wagering/wager_list.h"

#include <cstdio>

#include "accounts/player_lines.h"
#include "shell/lists.h"
#include "tui/collection.h"

std::string formatWagerLine(const WagerSlot& slot, bool pool, int index, const char* playerLine) {
    const char* name = playerLine != nullptr ? playerLine : "(account closed)";
    const float amount = slot.amount;
    char line[96];
    if (pool) {
        std::snprintf(line, sizeof line, "%3d %-24.24s  %.0f", index + 1, name,
                      static_cast<double>(amount));
    } else if (amount < 0) {
        std::snprintf(line, sizeof line, "%3d %-24.24s$         %8.2f", index + 1, name,
                      -static_cast<double>(amount));
    } else {
        std::snprintf(line, sizeof line, "%3d %-24.24s$%8.2f", index + 1, name,
                      static_cast<double>(amount));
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
