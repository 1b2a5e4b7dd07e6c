/*
 * Builds the fixed-column text line of each named account and keeps it reachable by id.
 * addPlayerLine formats a line and gives it to playerList, which owns it, while playerLines holds
 * a second pointer to the same string. Both must therefore be emptied together.
 */
#include "accounts/player_lines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/lists.h"

const char* playerLines[kMaxPlayers] = {};

std::string formatPlayerLine(int id, const PlayerRecord& record) {
    const size_t nameLength = strnlen(record.name, kPlayerNameSize);
    if (nameLength == 0) return {};
    std::string line(record.name, nameLength);
    // Fixes the columns: 26 name characters and a blank put the marks at 27, and five marks put
    // the id at 32.
    line.resize(kPlayerNameSize, ' ');
    auto mark = [&](uint16_t bit) { return (record.privileges & bit) ? 'X' : ' '; };
    char tail[16];
    std::snprintf(tail, sizeof tail, " %c%c%c%c%c%d", mark(pvProgramManager),
                  mark(pvAccountsManager), mark(pvReferee), mark(pvCreateCategories),
                  mark(pvCreateBets), id);
    return line + tail;
}

void addPlayerLine(int id, const PlayerRecord& record) {
    if (id < 0 || id >= kMaxPlayers) return;
    const std::string line = formatPlayerLine(id, record);
    if (line.empty()) return;
    char* copy = newStr(line.c_str());
    // A copy the list did not take has no other owner, so it is freed here and playerLines stays
    // unchanged.
    if (!playerList || !playerList->insert(copy)) {
        delete[] copy;
        return;
    }
    playerLines[id] = copy;
}

const char* shownPlayerLine(int id) {
    if (id < 0 || id >= kMaxPlayers || !playerLines[id]) return "(account closed)";
    return playerLines[id];
}

void clearPlayerLines() {
    if (playerList) playerList->freeAll();
    for (const char*& line : playerLines) line = nullptr;
}

int playerIdOfLine(const char* line) {
    if (!line || std::strlen(line) <= kPlayerLineId) return -1;
    return std::atoi(line + kPlayerLineId);
}
