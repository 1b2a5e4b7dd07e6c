#include "wagering/wager_list.h"

#include "accounts/player_lines.h"
#include "platform/printf_text.h"
#include "shell/lists.h"
#include "tui/collection.h"

std::string formatWagerLine(const WagerSlot& slot, bool pool, int index, const char* playerLine) {
    const char* name = playerLine != nullptr ? playerLine : "(account closed)";
    const float amount = slot.amount;
    const int number = index + 1;
    if (pool) return platform::printfText("%3d %-24.24s  %.0f", number, name, double{amount});
    if (amount < 0) {
        return platform::printfText("%3d %-24.24s$         %8.2f", number, name, -double{amount});
    }
    return platform::printfText("%3d %-24.24s$%8.2f", number, name, double{amount});
}

void listWagerSlot(const WagerSlot& slot, float ratio, bool pool, int index) {
    if (!(ratio > 0)) return;
    const char* playerLine =
        slot.player >= 0 && slot.player < kMaxPlayers ? playerLines[slot.player] : nullptr;
    // Appended rather than sorted in: from slot 1000 on, the numbers no longer sort as text.
    wagerList->atInsert(wagerList->count(),
                        newStr(formatWagerLine(slot, pool, index, playerLine).c_str()));
}
