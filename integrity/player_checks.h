// The setup file, the names file and the players' money.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "accounts/player_record.h"
#include "integrity/report.h"

namespace check {

// The accounts whose ids are known: the records the names file holds, up to its count.
struct Players {
    std::vector<PlayerRecord> records;  // unscrambled, by id
    int count() const { return static_cast<int>(records.size()); }
    bool known(int id) const { return id >= 0 && id < count(); }
};

// What one player has at stake: in unsettled bets, and, slot by slot, in settled bets, since a
// settlement that stopped part way leaves the stakes of its last slots in staked.
struct PlayerStakes {
    struct SettledBet {
        int bet;
        std::vector<double> stakes;  // of his slots, in slot order
    };
    double open = 0;
    std::vector<int> openBets;
    std::vector<SettledBet> settled;  // in the settled chain's order
};
using Stakes = std::vector<PlayerStakes>;  // by player id, one for each known player

// The setup record must be whole: a short file leaves part of it to chance at every read.
void checkSetup(std::span<const uint8_t> bytes, Report& report);

// Checks the count, the file's length and each record; returns the records of known ids.
Players checkNames(std::span<const uint8_t> bytes, Report& report);

// Each player's staked must equal his open stakes; adds up the money of all accounts. When
// staked holds more, a settled bet whose last stakes of his make up the rest is named.
void checkMoney(const Players& players, const Stakes& stakes, Report& report);

// Whether two sums of money agree within what single-precision bookings lose: half a cent
// plus one part in 50,000 of the larger amount.
bool sameMoney(double a, double b);

}  // namespace check
