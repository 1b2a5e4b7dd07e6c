// What wg_report reads: one moment's data files, found sound by the checks, decoded into plain
// records. Sound means that every chain ends, every link, player id and category number is in
// range and every slot count is covered by continuation records; the walks here still never
// leave the bytes they were given.
#pragma once

#include <string>
#include <vector>

#include "accounts/player_record.h"
#include "bets/bet_record.h"
#include "common/setup_record.h"
#include "integrity/snapshot.h"
#include "notices/notice_record.h"

namespace report {

struct FiledBet {
    BetRecord bet;
    std::vector<WagerSlot> slots;  // its slotCount slots in slot order
};

struct GameFiles {
    SetupRecord setup;
    std::vector<PlayerRecord> players;           // by id, unscrambled
    std::vector<std::string> categoryLines;      // by number, CP437 as the file holds them
    std::vector<FiledBet> unsettled;             // category 0's chain, then 1's, ...
    std::vector<FiledBet> settled;               // in the settled chain's order, oldest first
    std::vector<notices::NoticeRecord> notices;  // in the file's order
};

GameFiles decodeGameFiles(const check::Snapshot& snapshot);

}  // namespace report
